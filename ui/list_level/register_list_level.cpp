/*
 * Ties both level list components to the names that content refers to them by.
 */
#include "ui/list_level/register_list_level.h"

#include "ui/list_level/item_level.h"
#include "ui/list_level/list_level.h"

void RegisterListLevelComponents(eng::ComponentRegistry& registry) {
  registry.Register<ListLevel>("ListLevel");
  registry.Register<ItemLevel>("ItemLevel");
}
