#pragma once
#include <string>
#include <vector>

#include "platform/core/Reflect.h"
#include "platform/core/Signal.h"

namespace gl {

// A listener stored in scene data: an operation of a component on a target object, with an
// optional argument. In files: {"target": "Canvas/Menu", "component": "MenuManager",
// "method": "AdjustLaps", "arg": 1}.
struct PersistentCall {
  Ref<GameObject> target;
  std::string targetPath;  // kept for dumps when the target is gone
  std::string component;
  std::string method;
  Json arg;                    // null when the call passes the event's own value or nothing
  Ref<GameObject> objectArg;   // when arg names an object {"ref": ...}
  // Returns false when the target or operation is missing (a warning names it).
  bool Call(const Json* dynamicArg) const;
};

bool ReadValue(const Json& j, PersistentCall& v, ReadContext& c, const std::string& at);
Json WriteValue(const PersistentCall& v, WriteContext& c);

// A control's event: persistent listeners from scene data, then run-time listeners.
template <class... Args>
class Event {
 public:
  std::vector<PersistentCall> persistent;
  Signal<Args...> runtime;

  int AddListener(typename Signal<Args...>::Fn fn) { return runtime.AddListener(std::move(fn)); }
  void RemoveListener(int id) { runtime.RemoveListener(id); }
  void RemoveAllListeners() { runtime.RemoveAllListeners(); }
  void Invoke(Args... args) const {
    Json dyn;
    if constexpr (sizeof...(Args) == 1) dyn = Json(args...);
    for (auto& p : persistent) p.Call(sizeof...(Args) == 1 ? &dyn : nullptr);
    runtime.Invoke(args...);
  }
};

template <class... Args>
bool ReadValue(const Json& j, Event<Args...>& v, ReadContext& c, const std::string& at) {
  Reflector::ReadAny(j, v.persistent, c, at);
  return true;
}
template <class... Args>
Json WriteValue(const Event<Args...>& v, WriteContext& c) {
  return Reflector::WriteAny(v.persistent, c);
}

}  // namespace gl
