/*
 * Ties the rope and its pieces to the type names that content refers to them by.
 */
#include "engine/rope/register_rope.h"

#include "engine/rope/rope_piece.h"
#include "engine/rope/wrapping_rope.h"

namespace eng {

void RegisterRopeComponents(ComponentRegistry& registry) {
  registry.Register<WrappingRope>("WrappingRope");
  registry.Register<RopePiece>("RopePiece");
}

}  // namespace eng
