#pragma once
// Reflection of script classes: each class lists its fields and callable methods once, in
// reflect(); the scene loader sets fields by name, named messages and animation events call
// methods by name, and the content checker knows which fields must be filled.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"

namespace fb {

class Behaviour;
class Component;
class GameObject;
struct PrefabData;

// An object template that scripts can instantiate (World::instantiate).
struct Prefab {
  std::shared_ptr<const PrefabData> data;
  std::string name;
  explicit operator bool() const { return data != nullptr; }
};

// What a text field names, so the content checker can check it.
enum class FieldAsset { None, Image, AudioClip, AnimationClip };

struct FieldFlags {
  bool optional = false;  // may be left empty by the scene: the code tests it before use
  FieldAsset asset = FieldAsset::None;  // a text field naming an atlas image / sound / clip
  std::string_view methodOf = {};       // a text field naming a method of the object in that field
  // An integer field: the values a scene may start it at (a counter that counts up to a total).
  int32_t least = INT32_MIN;
  int32_t most = INT32_MAX;
  // An object field: the component its object must carry, checked when the scene loads.
  Component* (*carries)(GameObject&) = nullptr;
  std::string_view carriesName = {};
};

// A counter that a scene may start anywhere from 0 to `total`.
inline FieldFlags countsUpTo(int32_t total) {
  FieldFlags flags;
  flags.least = 0;
  flags.most = total;
  return flags;
}

template <class T>
Component* pickComponent(GameObject& o);  // defined with GameObject

// An object field whose object must carry a T (a ParticleEffect, an AudioSource).
template <class T>
FieldFlags carrying(FieldFlags flags = {}) {
  flags.carries = &pickComponent<T>;
  flags.carriesName = T::kTypeName;
  return flags;
}

// Enum member names by value: names[i] is the member with value i.
using EnumNames = std::span<const std::string_view>;

struct EnumField {
  void* object;
  int32_t (*get)(const void*);
  void (*set)(void*, int32_t);
  EnumNames names;
  std::string_view typeName;
};

// A typed component reference (Ref<T>) filled from an object path.
struct ComponentField {
  SlotId* id;
  Component* (*pick)(GameObject&);
  std::string_view typeName;
};

class Reflect;
// A list of small structs that reflect their own fields (the sound registry's entries).
struct StructListField {
  void* list;
  size_t (*size)(const void*);
  void (*resize)(void*, size_t);
  void (*visit)(void*, size_t, Reflect&);
};

using FieldRef =
    std::variant<int32_t*, float*, bool*, std::string*, Vec3*, Color*, ObjectRef*,
                 std::vector<ObjectRef>*, EnumField, ComponentField, Prefab*, StructListField>;

// What a method bound by name takes: nothing, an integer or a text (a sound's name).
enum class MethodArg { None, Integer, Text };

// A request to run one method by name (named message, delayed call, animation event).
struct MethodCall {
  Behaviour* self = nullptr;
  std::string_view name;
  std::optional<int32_t> argument;
  std::optional<std::string_view> text;  // instead of the integer, for a method that takes one
  bool done = false;
};

class Reflect {
 public:
  virtual ~Reflect() = default;

  template <class T>
  void field(std::string_view name, T& member, FieldFlags flags = {}) {
    onField(name, FieldRef(&member), flags);
  }
  template <class T>
  void field(std::string_view name, Ref<T>& member, FieldFlags flags = {}) {
    ComponentField f{nullptr, [](GameObject& o) -> Component* { return pick<T>(o); }, T::kTypeName};
    f.id = refSlot(member);
    onField(name, FieldRef(f), flags);
  }
  template <class E>
  void enumField(std::string_view name, E& member, EnumNames names, std::string_view typeName,
                 FieldFlags flags = {}) {
    static_assert(sizeof(E) == sizeof(int32_t));
    EnumField f{
        &member, [](const void* p) { return static_cast<int32_t>(*static_cast<const E*>(p)); },
        [](void* p, int32_t v) { *static_cast<E*>(p) = static_cast<E>(v); }, names, typeName};
    onField(name, FieldRef(f), flags);
  }
  template <class S>
  void structList(std::string_view name, std::vector<S>& list, FieldFlags flags = {}) {
    StructListField f{
        &list, [](const void* l) { return static_cast<const std::vector<S>*>(l)->size(); },
        [](void* l, size_t n) { static_cast<std::vector<S>*>(l)->resize(n); },
        [](void* l, size_t i, Reflect& r) { (*static_cast<std::vector<S>*>(l))[i].reflect(r); }};
    onField(name, FieldRef(f), flags);
  }

  template <class C>
  void method(std::string_view name, void (C::*fn)()) {
    if (call_ && !call_->done && call_->name == name && !call_->text) {
      (static_cast<C*>(call_->self)->*fn)();
      call_->done = true;
    }
    onMethod(name, MethodArg::None);
  }
  template <class C>
  void method(std::string_view name, void (C::*fn)(int32_t)) {
    if (call_ && !call_->done && call_->name == name && call_->argument) {
      (static_cast<C*>(call_->self)->*fn)(*call_->argument);
      call_->done = true;
    }
    onMethod(name, MethodArg::Integer);
  }
  template <class C>
  void method(std::string_view name, void (C::*fn)(std::string_view)) {
    if (call_ && !call_->done && call_->name == name && call_->text) {
      (static_cast<C*>(call_->self)->*fn)(*call_->text);
      call_->done = true;
    }
    onMethod(name, MethodArg::Text);
  }

 protected:
  virtual void onField(std::string_view, FieldRef, FieldFlags) {}
  virtual void onMethod(std::string_view, MethodArg) {}
  MethodCall* call_ = nullptr;  // set by the caller that dispatches a method

 private:
  template <class T>
  static Component* pick(GameObject& o);
  template <class T>
  static SlotId* refSlot(Ref<T>& r) {
    return reinterpret_cast<SlotId*>(&r);
  }
};

// Dispatches one method call through a behaviour's reflect().
class MethodDispatch : public Reflect {
 public:
  explicit MethodDispatch(MethodCall& call) { call_ = &call; }
};

}  // namespace fb
