/*
 * Forwards a component's queries to its game object and turns changes of its enabled flag into
 * Activate or Deactivate calls on the scene.
 */
#include "engine/scene/component.h"

#include "engine/core/interned_string.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace eng {

const std::string Component::kNoTypeName;

TypeName::TypeName(std::string_view name) : text_(&InternString(name)) {}

Transform* Component::transform() const {
  return gameObject_->transform();
}

Scene& Component::scene() const {
  return gameObject_->scene();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled || isTransform_) return;
  enabled_ = enabled;
  // The new flag is kept while the object is inactive, but no hook runs; the next activation reads
  // it.
  if (!gameObject_->activeInHierarchy() || destroyPending_) return;
  if (enabled) {
    scene().Activate(this);
  } else {
    scene().Deactivate(this);
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyPending_ && IsAlive() && gameObject_->activeInHierarchy();
}

}  // namespace eng
