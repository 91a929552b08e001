/*
 * Keeps the tree of game objects: an object owns its components and children, and the scene owns
 * the roots. Changes of the active flag or the parent end in RefreshActiveInHierarchy, which
 * carries the combined state down the subtree and has the scene run the enable and disable hooks.
 * Moves go through DetachFromOwner, which takes the owning pointer out of its list so that it can
 * be put into another.
 */
#include "engine/scene/game_object.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/scene.h"

namespace eng {

GameObject::GameObject(Scene& scene, std::string_view name) : scene_(&scene), name_(name) {
  // The transform and a few components, without growing the list one by one.
  components_.reserve(4);
}

GameObject::~GameObject() {
  // Children and components go first so that every token in the subtree is dead before any
  // destructor of ours returns.
  children_.clear();
  while (!components_.empty()) components_.pop_back();
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error(LogLine(path(), ": layer ", layer, " is outside 0..31"));
    return;
  }
  if (layer_ != layer) ++layerChanges_;
  layer_ = layer;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

// An unchanged result ends the walk, since children depend on this object only through that
// result. Components are handled before children, so on the way down a parent's hooks run ahead of
// its children's.
void GameObject::RefreshActiveInHierarchy() {
  bool now = activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : true);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (!now) ++deactivationCount_;
  // Hooks may add components or children; index loops see what is added and skip nothing.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (now) {
      scene_->Activate(c);
    } else {
      scene_->Deactivate(c);
    }
    if (activeInHierarchy_ != now) return;  // a hook flipped us again; that call finished the job
  }
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActiveInHierarchy();
}

// The owner is set first because the scene's Activate reads it. The record of a component other
// than a Transform must be set already, as Register asks it whether the type updates.
void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  scene_->Register(c);
  if (activeInHierarchy_) scene_->Activate(c);
}

void GameObject::ReplaceTransformWith(std::unique_ptr<Transform> t) {
  Transform* old = transform_;
  t->localPosition_ = old->localPosition_;
  t->localRotation_ = old->localRotation_;
  t->localScale_ = old->localScale_;
  // One above the old version, so that the replacement counts as a change to a reader comparing
  // versions.
  t->localVersion_ = old->localVersion_ + 1;
  t->isTransform_ = true;
  t->awoken_ = true;
  t->gameObject_ = this;
  t->typeName_ = old->typeName_;
  transform_ = t.get();
  components_[0] = std::move(t);
}

// The list is found through parent_, so this must run before parent_ changes. Erasing keeps the
// order of the remaining siblings.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
  auto& siblings = scene_->SiblingsOf(this);
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [this](const std::unique_ptr<GameObject>& p) { return p.get() == this; });
  std::unique_ptr<GameObject> self = std::move(*it);
  siblings.erase(it);
  return self;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  for (GameObject* p = newParent; p; p = p->parent_) {
    if (p == this) {
      Log::Error(LogLine(path(), ": cannot be parented under its own child ", newParent->path()));
      return;
    }
  }
  // World values are read while the old parent is still in place; once parent_ changes they would
  // be computed through the new one.
  Vec3 worldPos = transform_->position();
  Quat worldRot = transform_->rotation();
  Vec3 worldScale = transform_->lossyScale();

  std::unique_ptr<GameObject> self = DetachFromOwner();
  parent_ = newParent;
  ++Transform::changes_;
  if (newParent) {
    newParent->children_.push_back(std::move(self));
  } else {
    scene_->roots_.push_back(std::move(self));
  }

  if (worldPositionStays) {
    Transform* pt = newParent ? newParent->transform_ : nullptr;
    transform_->localPosition_ = pt ? pt->InverseTransformPoint(worldPos) : worldPos;
    transform_->localRotation_ = pt ? (pt->rotation().Inverse() * worldRot).Normalized() : worldRot;
    Vec3 ps = pt ? pt->lossyScale() : Vec3{1, 1, 1};
    // A world scale of 6 under a parent scale of 2 gives a local 3. An axis on which the parent's
    // scale is almost zero keeps the world value instead of being divided.
    auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
    transform_->localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y),
                               div(worldScale.z, ps.z)};
  }
  ++transform_->localVersion_;
  RefreshActiveInHierarchy();
}

int GameObject::siblingIndex() const {
  auto& siblings = scene_->SiblingsOf(const_cast<GameObject*>(this));
  for (size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return static_cast<int>(i);
  }
  return -1;
}

void GameObject::SetSiblingIndex(int index) {
  auto& siblings = scene_->SiblingsOf(this);
  std::unique_ptr<GameObject> self = DetachFromOwner();
  // Clamped after the object has left the list: of three siblings two remain, so an index of 5
  // becomes 2, the end.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, std::move(self));
}

std::string GameObject::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

// For "a/b" the first pass finds a and the second looks for b among its children; a missing step
// gives null. The first live child of a name is taken, with no return to try a sibling of the same
// name.
GameObject* GameObject::FindChild(const std::string& path) const {
  const GameObject* at = this;
  size_t start = 0;
  while (at && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const GameObject* next = nullptr;
    for (auto& child : at->children_) {
      if (child->name_ == part && !child->destroyed()) {
        next = child.get();
        break;
      }
    }
    at = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<GameObject*>(at == this ? nullptr : at);
}

}  // namespace eng
