#pragma once
// UiEvent: what an interface element does when it fires (a button's click, a scroll view's
// change). It holds calls authored in content, each naming an object of the same template, a
// component type on it and a parameterless method that type registered with Fields::Method,
// plus listeners that code adds at run time. Authored calls run first, in their order.
//
// In content:  "onClick": [{"target": "Home", "component": "Home", "method": "OnClickBtnPlay"}]

#include <functional>
#include <string>
#include <vector>

#include "engine/prefab/component_registry.h"

namespace eng {

/// One authored call, resolved once the template's tree exists.
struct PersistentCall {
  std::string target;                      ///< object path from the template root ("." the root)
  std::string component;                   ///< registered component type name
  std::string method;                      ///< registered method name
  Ref<Component> bound;                    ///< the component found on the target
  std::function<void(Component&)> invoke;  ///< the method, null until resolved
};

class UiEvent {
 public:
  std::vector<PersistentCall> calls;  ///< authored in content

  /// Adds a listener; returns an id for RemoveListener.
  int AddListener(std::function<void()> listener);
  void RemoveListener(int id);
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  /// Runs the authored calls whose component still exists, then the listeners. A listener
  /// added or removed while firing takes effect from the next Invoke.
  void Invoke();

  /// Binds an authored call to a live component (code-built scenes, clones). Returns false
  /// and leaves the call unbound when the component's type has no such method.
  static bool Bind(PersistentCall& call, Component& component);

 private:
  struct Listener {
    int id;
    std::function<void()> run;
  };
  std::vector<Listener> listeners_;
  int nextId_ = 1;
};

template <>
struct FieldCodec<UiEvent> {
  static bool Read(const Json& j, UiEvent& out, ReadContext& ctx);
  static Json Write(const UiEvent& e, const WriteContext& ctx);
  static void Copy(const UiEvent& from, UiEvent& to, CloneContext& ctx);
};

}  // namespace eng
