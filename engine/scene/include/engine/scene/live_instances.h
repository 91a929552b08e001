#pragma once
// LiveInstances<T>: the components of type T that exist, in the order they were made. A
// singleton that other code may ask for before its own Awake ran (objects wake in creation
// order) derives from it and is found here, without a search of the scene:
//
//   class Bridge : public eng::Component, public eng::LiveInstances<Bridge> { ... };
//   Bridge* found = eng::LiveInstances<Bridge>::FirstActive(scene);
//
// A part that a big tree holds once (a level's sound) is found the same way, by walking up
// from the few instances instead of down through every object of the tree.

#include <algorithm>
#include <vector>

#include "engine/scene/game_object.h"

namespace eng {

template <class T>
class LiveInstances {
 public:
  /// The first one made that sits on an active object of scene and is not being destroyed.
  static T* FirstActive(const Scene& scene) {
    for (LiveInstances* entry : List()) {
      T* t = static_cast<T*>(entry);
      GameObject* o = t->gameObject();
      if (!o || &o->scene() != &scene || !o->activeInHierarchy()) continue;
      if (!o->destroyed() && !t->destroyed()) return t;
    }
    return nullptr;
  }

  /// The first one made on root or below it (on an active object unless includeInactive),
  /// not being destroyed: what root->GetComponentInChildren<T>() finds when the tree holds
  /// one, since a tree's objects and components are made parents first.
  static T* FirstUnder(const GameObject& root, bool includeInactive = false) {
    for (LiveInstances* entry : List()) {
      T* t = static_cast<T*>(entry);
      GameObject* o = t->gameObject();
      if (!o || t->destroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
      for (const GameObject* at = o; at; at = at->parent()) {
        if (at == &root) return t;
      }
    }
    return nullptr;
  }

 protected:
  LiveInstances() { List().push_back(this); }
  ~LiveInstances() { List().erase(std::find(List().begin(), List().end(), this)); }
  LiveInstances(const LiveInstances&) = delete;
  LiveInstances& operator=(const LiveInstances&) = delete;

 private:
  static std::vector<LiveInstances*>& List() {
    // Never destroyed: a component held by a static may go after the statics at exit.
    static auto* list = new std::vector<LiveInstances*>;
    return *list;
  }
};

}  // namespace eng
