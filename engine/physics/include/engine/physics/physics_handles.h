#pragma once
// Opaque handles to the simulation's own objects behind the physics components (a collider's
// fixture, a body, a joint). Only engine/physics knows what they point to; everyone else sees
// whether there is one.

namespace eng {

struct FixtureHandle;
struct BodyHandle;
struct JointHandle;

}  // namespace eng
