/*
 * Registers TargetEffect under the string name that content refers to.
 */
#include "hand/target/register_target.h"

#include "hand/target/target_effect.h"

void RegisterTargetComponents(eng::ComponentRegistry& registry) {
  registry.Register<TargetEffect>("TargetEffect");
}
