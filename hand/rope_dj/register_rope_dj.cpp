/*
 * Registers RopeDJ under the string name that content refers to.
 */
#include "hand/rope_dj/register_rope_dj.h"

#include "hand/rope_dj/rope_dj.h"

void RegisterRopeDJComponents(eng::ComponentRegistry& registry) {
  registry.Register<RopeDJ>("RopeDJ");
}
