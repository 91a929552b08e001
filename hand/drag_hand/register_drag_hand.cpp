/*
 * Registers DragHand under the string name that content refers to.
 */
#include "hand/drag_hand/register_drag_hand.h"

#include "hand/drag_hand/drag_hand.h"

void RegisterDragHandComponents(eng::ComponentRegistry& registry) {
  registry.Register<DragHand>("DragHand");
}
