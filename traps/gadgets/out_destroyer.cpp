/*
 * Compares its object's world height with kFloor every frame and destroys it below that.
 */
#include "traps/gadgets/out_destroyer.h"

#include "engine/scene/scene.h"

void OutDestroyer::Update() {
  if (transform()->position().y < kFloor) scene().Destroy(gameObject());
}
