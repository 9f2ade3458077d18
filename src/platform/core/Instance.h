#pragma once
#include <type_traits>
#include <typeindex>

#include "platform/core/Object.h"

namespace gl {

// Where the running engine keeps the object a class-wide instance names: a weak reference
// for engine objects, a plain pointer for an interface that clears itself when it ends.
struct InstanceSlotValue {
  RefBase object;
  void* plain = nullptr;
};
// Null while no engine runs. The slots end with their engine, so no run sees the objects of
// the run before it.
InstanceSlotValue* InstanceSlot(std::type_index key);

// A class-wide `instance` reference. It holds nothing itself: the engine keeps what it names,
// so it reads null once that object is destroyed or its engine has ended. Which object it
// names is its owner's rule (the first one made, the newest one enabled), written as
// assignments.
template <class T>
class Instance {
 public:
  T* get() const {
    InstanceSlotValue* slot = InstanceSlot(typeid(T));
    if (!slot) return nullptr;
    if constexpr (std::is_base_of_v<Object, T>)
      return static_cast<T*>(slot->object.object());
    else
      return static_cast<T*>(slot->plain);
  }
  operator T*() const { return get(); }  // NOLINT: read wherever a pointer was
  T* operator->() const { return get(); }
  // Outside an engine there is nothing to name, and the assignment is dropped.
  const Instance& operator=(T* named) const {
    if (InstanceSlotValue* slot = InstanceSlot(typeid(T))) {
      if constexpr (std::is_base_of_v<Object, T>)
        slot->object.reset(named);
      else
        slot->plain = named;
    }
    return *this;
  }
};

}  // namespace gl
