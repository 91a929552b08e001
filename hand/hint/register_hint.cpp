/*
 * Registers handHint and Tutorial under the string names that content refers to.
 */
#include "hand/hint/register_hint.h"

#include "hand/hint/hand_hint.h"
#include "hand/hint/tutorial.h"

void RegisterHintComponents(eng::ComponentRegistry& registry) {
  registry.Register<handHint>("handHint");
  registry.Register<Tutorial>("Tutorial");
}
