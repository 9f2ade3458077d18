#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/Json.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace gl {

class GameObject;
class Transform;
class Reflector;
class Collider;
struct ReadContext;

// Behaviour attached to a GameObject. The engine calls the hooks in the frame order of the
// design: Awake when first active, OnEnable on every activation, Start before the first
// Update, OnDisable on every deactivation, OnDestroy when destroyed.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return owner_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;
  // The registered type name ("RaceManager"); empty for an unregistered type.
  const std::string& typeName() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The engine steps only the components whose type does something in these. A type that
  // leaves one to this base is known from its declarations when made through Make (the
  // registry and AddComponent do); otherwise the empty hook reports itself on its first call,
  // so an override must never call it.
  virtual void FixedUpdate();
  virtual void Update();
  virtual void LateUpdate();
  enum Hook { kFixedHook, kUpdateHook, kLateHook, kHookCount };

  template <class T>
  static std::unique_ptr<T> Make() {
    auto c = std::make_unique<T>();
    static_cast<Component*>(c.get())->emptyHooks_ = EmptyHooksOf<T>();
    return c;
  }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  // Lists the fields and operations by their game names; serves loading, dumping,
  // instantiating and the input scripts.
  virtual void Reflect(Reflector&) {}

  // Routines run until their first wait right away.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  // Delayed calls in game time.
  template <class T>
  void Invoke(void (T::*method)(), float delay) {
    T* self = static_cast<T*>(this);
    std::string key(sizeof(method), '\0');
    std::memcpy(key.data(), &method, sizeof(method));
    InvokeKeyed("#" + key, [self, method] { (self->*method)(); }, delay, -1);
  }
  template <class T>
  void InvokeRepeating(void (T::*method)(), float delay, float rate) {
    T* self = static_cast<T*>(this);
    std::string key(sizeof(method), '\0');
    std::memcpy(key.data(), &method, sizeof(method));
    InvokeKeyed("#" + key, [self, method] { (self->*method)(); }, delay, rate);
  }
  template <class T>
  void CancelInvoke(void (T::*method)()) {
    std::string key(sizeof(method), '\0');
    std::memcpy(key.data(), &method, sizeof(method));
    CancelInvoke("#" + key);
  }
  // By reflected operation name.
  void Invoke(const std::string& method, float delay);
  void CancelInvoke();
  void CancelInvoke(const std::string& keyOrMethod);
  bool IsInvoking() const;

 private:
  // A hook counts as empty only when T plainly inherits this base's; one T declares, even out
  // of reach here, counts as used.
  template <class T>
  static constexpr uint8_t EmptyHooksOf() {
    using Base = void (Component::*)();
    uint8_t m = 0;
    if constexpr (requires { &T::FixedUpdate; })
      if constexpr (std::is_same_v<decltype(&T::FixedUpdate), Base>) m |= 1 << kFixedHook;
    if constexpr (requires { &T::Update; })
      if constexpr (std::is_same_v<decltype(&T::Update), Base>) m |= 1 << kUpdateHook;
    if constexpr (requires { &T::LateUpdate; })
      if constexpr (std::is_same_v<decltype(&T::LateUpdate), Base>) m |= 1 << kLateHook;
    return m;
  }

  friend class GameObject;
  friend class Engine;
  friend std::unique_ptr<GameObject> BuildObject(const Json&, ReadContext&, const std::string&);
  void InvokeKeyed(std::string key, std::function<void()> fn, float delay, float rate);

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool destroyQueued_ = false;
  size_t updateSlot_ = static_cast<size_t>(-1);
  // Indexed by Hook: the hooks known to be empty, and the place in each hook's list.
  uint8_t emptyHooks_ = 0;
  std::array<size_t, kHookCount> hookSlot_{static_cast<size_t>(-1), static_cast<size_t>(-1),
                                           static_cast<size_t>(-1)};
};

}  // namespace gl
