#pragma once
// The component registry: every component type that content can name, with its fields.
//
// A component lists its fields in a static Reflect function; derived classes call their
// base's first. Base classes write Reflect as a template so that it serves every derived type:
//
//   class TrapGame : public eng::Component {
//    public:
//     bool targetTrue = false;
//     template <class C> static void Reflect(eng::Fields<C>& f) { f.Add("targetTrue",
//     &C::targetTrue); }
//   };
//   class TrapGameEffect : public TrapGame {
//    public:
//     float speed = 1;  ///< units per second
//     static void Reflect(eng::Fields<TrapGameEffect>& f) {
//       TrapGame::Reflect(f);
//       f.Add("speed", &TrapGameEffect::speed);
//     }
//   };
//   registry.Register<TrapGameEffect>("TrapGameEffect");
//
// Reflect may also name parameterless methods that content binds to (button clicks):
//   f.Method("OnClickPlay", &HomeScreen::OnClickPlay);
//
// Modules register their types in one function each (RegisterPhysicsComponents(registry), ...)
// that the executables call at start; nothing registers itself behind the linker's back.

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/prefab/enum_codec.h"
#include "engine/prefab/field_codec.h"

namespace eng {

struct FieldInfo {
  std::string name;
  std::function<bool(Component&, const Json&, ReadContext&)> read;
  std::function<Json(const Component&, const WriteContext&)> write;
  std::function<void(const Component&, Component&, CloneContext&)> copy;
  /// For a reference field: whether it points at nothing. Null for other fields.
  std::function<bool(const Component&)> isEmpty;
  /// Content must set this reference: a template that leaves it empty does not instantiate.
  bool required = false;
};

/// A parameterless method that content can bind to (a button's click, an animation event).
struct MethodInfo {
  std::string name;
  std::function<void(Component&)> invoke;
};

template <class V>
struct IsRef : std::false_type {};
template <class V>
struct IsRef<Ref<V>> : std::true_type {};

template <class T>
class Fields {
 public:
  Fields(std::vector<FieldInfo>& out, std::vector<MethodInfo>& methods)
      : out_(out), methods_(methods) {}

  /// A method of T or of a base that content may call by name: f.Method("OnClickPlay",
  /// &T::OnClickPlay).
  template <class B>
  Fields& Method(const std::string& name, void (B::*method)()) {
    static_assert(std::is_base_of_v<B, T>, "the method must belong to the component or a base");
    methods_.push_back(
        MethodInfo{name, [method](Component& c) { (static_cast<T&>(c).*method)(); }});
    return *this;
  }

  /// A field of T or of one of its bases.
  template <class V, class B>
  Fields& Add(const std::string& name, V B::*member) {
    static_assert(std::is_base_of_v<B, T>, "the member must belong to the component or a base");
    V T::*m = member;
    out_.push_back(FieldInfo{name,
                             [m](Component& c, const Json& j, ReadContext& ctx) {
                               return FieldCodec<V>::Read(j, static_cast<T&>(c).*m, ctx);
                             },
                             [m](const Component& c, const WriteContext& ctx) {
                               return FieldCodec<V>::Write(static_cast<const T&>(c).*m, ctx);
                             },
                             [m](const Component& from, Component& to, CloneContext& ctx) {
                               FieldCodec<V>::Copy(static_cast<const T&>(from).*m,
                                                   static_cast<T&>(to).*m, ctx);
                             },
                             {},
                             false});
    if constexpr (IsRef<V>::value) {
      out_.back().isEmpty = [m](const Component& c) { return !(static_cast<const T&>(c).*m); };
    }
    return *this;
  }

  /// Marks the reference just added as one content must set: f.Add("hand",
  /// &DragHand::hand).Required(). Instantiating a template that leaves it empty fails with
  /// "file: object: Type.field: required reference is empty", so a broken level says what is
  /// wrong instead of playing strangely. Code may then use the reference without a check.
  Fields& Required() {
    if (out_.empty() || !out_.back().isEmpty) {
      // A registration mistake, found the first time the program starts.
      Log::Error("Required() follows the Add of a reference field" +
                 (out_.empty() ? std::string() : " (not \"" + out_.back().name + "\")"));
      std::abort();
    }
    out_.back().required = true;
    return *this;
  }

  /// An enum field read by name (a number is accepted too).
  template <class E, class B>
  Fields& Enum(const std::string& name, E B::*member,
               std::initializer_list<std::pair<const char*, E>> names) {
    static_assert(std::is_enum_v<E>, "Enum takes an enum member");
    E T::*m = member;
    std::vector<std::pair<std::string, E>> table;
    for (auto& [n, v] : names) table.emplace_back(n, v);
    out_.push_back(FieldInfo{name,
                             [m, table](Component& c, const Json& j, ReadContext& ctx) {
                               return ReadEnumByName(j, static_cast<T&>(c).*m, ctx, table);
                             },
                             [m, table](const Component& c, const WriteContext&) {
                               return WriteEnumByName(static_cast<const T&>(c).*m, table);
                             },
                             [m](const Component& from, Component& to, CloneContext&) {
                               static_cast<T&>(to).*m = static_cast<const T&>(from).*m;
                             },
                             {},
                             false});
    return *this;
  }

 private:
  std::vector<FieldInfo>& out_;
  std::vector<MethodInfo>& methods_;
};

struct ComponentType {
  std::string name;
  std::type_index type = std::type_index(typeid(void));
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  /// Adds a fresh instance to the object (for a Transform type: replaces its transform).
  std::function<Component*(GameObject&)> addTo;
  /// The record of the type, which points back at this entry for the registry that keeps it.
  TypeRecord* record = nullptr;
  bool isTransform = false;
  bool anyRequired = false;  ///< some field is Required()

  const FieldInfo* FindField(const std::string& field) const {
    for (auto& f : fields) {
      if (f.name == field) return &f;
    }
    return nullptr;
  }
  const MethodInfo* FindMethod(const std::string& method) const {
    for (auto& m : methods) {
      if (m.name == method) return &m;
    }
    return nullptr;
  }
};

class ComponentRegistry {
 public:
  /// Every registry knows the plain Transform: it is part of every object.
  ComponentRegistry() : revision_(NextRevision()) { Register<Transform>("Transform"); }
  // Entries found in a registry point into it: a copy would have to be told apart, so there
  // is none. A move takes the entries and the revision along, and leaves an empty registry.
  ComponentRegistry(const ComponentRegistry&) = delete;
  ComponentRegistry& operator=(const ComponentRegistry&) = delete;
  ComponentRegistry(ComponentRegistry&& other) noexcept
      : byName_(std::move(other.byName_)), revision_(other.revision_) {
    other.byName_.clear();
    other.revision_ = NextRevision();
    for (auto& [name, type] : byName_) type.record->MoveEntry(other, this);
  }
  ComponentRegistry& operator=(ComponentRegistry&&) = delete;
  ~ComponentRegistry() {
    for (auto& [name, type] : byName_) type.record->MoveEntry(*this, nullptr);
  }

  /// The registry the game's executables and tests fill at start.
  static ComponentRegistry& Global() {
    static ComponentRegistry registry;
    return registry;
  }

  template <class T>
  void Register(const std::string& name) {
    ComponentType type;
    type.name = name;
    type.type = std::type_index(typeid(T));
    type.record = &TypeRecord::Of<T>();
    if constexpr (HasReflect<T>::value) {
      Fields<T> fields(type.fields, type.methods);
      T::Reflect(fields);
    }
    for (const FieldInfo& f : type.fields) type.anyRequired = type.anyRequired || f.required;
    const TypeName typeName(name);
    if constexpr (std::is_base_of_v<Transform, T>) {
      type.isTransform = true;
      type.addTo = [typeName](GameObject& o) -> Component* {
        T* t = o.ReplaceTransform<T>();
        t->SetTypeName(typeName);
        return t;
      };
    } else {
      type.addTo = [typeName](GameObject& o) -> Component* {
        T* c = o.AddComponent<T>();
        c->SetTypeName(typeName);
        return c;
      };
    }
    ComponentType& entry = byName_[name];
    entry = std::move(type);
    entry.record->SetEntry(*this, entry);
    revision_ = NextRevision();
  }

  /// Differs between registries and changes with every Register, so that what was looked up
  /// in one can be kept by the asker and checked against it (never 0).
  uint64_t revision() const { return revision_; }

  const ComponentType* Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &it->second;
  }
  /// The entry of c's concrete type, read from its type record.
  const ComponentType* Find(const Component& c) const { return c.typeRecord().EntryIn(*this); }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (auto& [n, t] : byName_) out.push_back(n);
    return out;
  }

 private:
  template <class T, class = void>
  struct HasReflect : std::false_type {};
  template <class T>
  struct HasReflect<T, std::void_t<decltype(T::Reflect(std::declval<Fields<T>&>()))>>
      : std::true_type {};

  static uint64_t NextRevision() {
    static uint64_t next = 0;
    return ++next;
  }

  // Entries stay where they are as others are added: type records point at them.
  std::unordered_map<std::string, ComponentType> byName_;
  uint64_t revision_ = 0;
};

}  // namespace eng
