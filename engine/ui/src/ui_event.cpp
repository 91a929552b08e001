#include "engine/ui/ui_event.h"

namespace eng {

namespace {

// The component of the named type on an object: the registry's name for it when the loader
// set one, otherwise the registry's name for its concrete type.
Component* FindNamedComponent(GameObject& o, const std::string& typeName) {
  for (auto& c : o.components()) {
    if (c->destroyed()) continue;
    if (c->typeName() == typeName) return c.get();
    const ComponentType* type = ComponentRegistry::Global().Find(*c);
    if (type && type->name == typeName) return c.get();
  }
  return nullptr;
}

}  // namespace

int UiEvent::AddListener(std::function<void()> listener) {
  listeners_.push_back({nextId_, std::move(listener)});
  return nextId_++;
}

void UiEvent::RemoveListener(int id) {
  for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
    if (it->id == id) {
      listeners_.erase(it);
      return;
    }
  }
}

void UiEvent::Invoke() {
  // Copies: a call may destroy this event's owner or change its listeners.
  std::vector<std::pair<Ref<Component>, std::function<void(Component&)>>> bound;
  for (auto& call : calls) {
    if (call.invoke && call.bound) bound.emplace_back(call.bound, call.invoke);
  }
  std::vector<std::function<void()>> listeners;
  for (auto& l : listeners_) listeners.push_back(l.run);
  for (auto& [target, invoke] : bound) {
    if (Component* c = target.get()) invoke(*c);
  }
  for (auto& l : listeners) l();
}

bool UiEvent::Bind(PersistentCall& call, Component& component) {
  const ComponentType* type = ComponentRegistry::Global().Find(call.component);
  const MethodInfo* method = type ? type->FindMethod(call.method) : nullptr;
  if (!method) return false;
  call.bound = &component;
  call.invoke = method->invoke;
  return true;
}

bool FieldCodec<UiEvent>::Read(const Json& j, UiEvent& out, ReadContext& ctx) {
  out.calls.clear();
  if (j.is_null()) return true;
  if (!j.is_array()) return ctx.Fail("expected an array of {target, component, method}");
  // Sized first and never resized again: the fix-ups below hold element addresses.
  out.calls.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& e = j[i];
    if (!e.is_object() || !e.contains("target") || !e.contains("component") ||
        !e.contains("method") || !e["target"].is_string() || !e["component"].is_string() ||
        !e["method"].is_string()) {
      return ctx.Fail("expected {\"target\": path, \"component\": type, \"method\": name}");
    }
    PersistentCall& call = out.calls[i];
    call.target = e["target"].get<std::string>();
    call.component = e["component"].get<std::string>();
    call.method = e["method"].get<std::string>();
    const ComponentType* type = ComponentRegistry::Global().Find(call.component);
    if (!type) return ctx.Fail("no component type \"" + call.component + "\"");
    if (!type->FindMethod(call.method)) {
      return ctx.Fail(call.component + " has no bindable method \"" + call.method + "\"");
    }
    ctx.Defer([&call](ReadContext& c) {
      GameObject* o = c.Resolve(call.target);
      if (!o) return c.Fail("no object at \"" + call.target + "\"");
      Component* target = FindNamedComponent(*o, call.component);
      if (!target) {
        return c.Fail("object \"" + call.target + "\" has no " + call.component);
      }
      UiEvent::Bind(call, *target);
      return true;
    });
  }
  return true;
}

Json FieldCodec<UiEvent>::Write(const UiEvent& e, const WriteContext& ctx) {
  Json a = Json::array();
  for (const PersistentCall& call : e.calls) {
    Component* c = call.bound.get();
    a.push_back({{"target", c ? ctx.PathOf(c->gameObject()) : call.target},
                 {"component", call.component},
                 {"method", call.method}});
  }
  return a;
}

void FieldCodec<UiEvent>::Copy(const UiEvent& from, UiEvent& to, CloneContext& ctx) {
  // Listeners are code's business and stay with the original; authored calls are copied and
  // re-pointed at the copy of their target when it is inside the cloned tree.
  to.calls = from.calls;
  for (size_t i = 0; i < to.calls.size(); ++i) {
    Component* source = from.calls[i].bound.get();
    if (!source) continue;
    PersistentCall* call = &to.calls[i];
    ctx.Defer([call, source, &ctx] { call->bound = ctx.Map(source); });
  }
}

}  // namespace eng
