#pragma once
// TrapGame: the base of everything that reacts when the hand touches it (traps, grab targets,
// the gadgets of single levels). The hand reads targetTrue when it brushes an object and calls
// HitMe() on contact.

#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"

class TrapGame : public eng::Component {
 public:
  /// Set on the component: the hand may grab this object (it is a target, not a trap).
  bool targetTrue = false;

  /// The object's reaction to the hand's touch.
  virtual void HitMe() = 0;

  template <class C>
  static void Reflect(eng::Fields<C>& f) {
    f.Add("targetTrue", &C::targetTrue);
  }
};
