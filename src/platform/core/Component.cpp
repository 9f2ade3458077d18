/*
 * Passes a component's calls on to its owner object or to the current engine, which holds the
 * routines and delayed calls; the component keeps little more than flags and a back pointer. The
 * base step hooks only mark themselves empty, which lets Engine::RunHook drop the component from
 * that hook's list after the call. The transform, name and tag reads go through the owner
 * unchecked, so they need an attached component.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/TypeRegistry.h"

namespace gl {

Component::~Component() { markDead(); }

void Component::FixedUpdate() { emptyHooks_ |= 1 << kFixedHook; }
void Component::Update() { emptyHooks_ |= 1 << kUpdateHook; }
void Component::LateUpdate() { emptyHooks_ |= 1 << kLateHook; }

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name; }
const std::string& Component::tag() const { return owner_->tag; }
bool Component::CompareTag(const std::string& t) const { return owner_->tag == t; }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before its object is in the world a component only keeps the flag, and the engine is not told.
  if (owner_ && owner_->inWorld()) Engine::Current()->ComponentEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy() && alive();
}

const std::string& Component::typeName() const {
  static const std::string none;
  // typeid of the dereferenced pointer gives the most derived type, not Component.
  const TypeRegistry::Info* info = TypeRegistry::Find(std::type_index(typeid(*this)));
  return info ? info->name : none;
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  if (!owner_ || !owner_->activeInHierarchy()) {
    Log::Warning("A routine cannot start on \"" + (owner_ ? owner_->path() : std::string("?")) +
                 "\": the object is inactive");
    return {};
  }
  return Engine::Current()->StartRoutine(this, std::move(routine));
}
void Component::StopCoroutine(RoutineHandle h) {
  if (h.id) Engine::Current()->StopRoutine(h.id);
}
void Component::StopAllCoroutines() { Engine::Current()->StopRoutinesOf(this); }

void Component::InvokeKeyed(std::string key, std::function<void()> fn, float delay, float rate) {
  Engine::Current()->AddInvoke(this, std::move(key), std::move(fn), delay, rate);
}

void Component::Invoke(const std::string& method, float delay) {
  if (!HasMethod(this, method)) {
    Log::Warning("Invoke: " + typeName() + " has no operation \"" + method + "\"");
    return;
  }
  // The name doubles as the key, so CancelInvoke by name finds the call; a rate of -1 makes it
  // fire once.
  InvokeKeyed(method, [this, method] { CallMethod(this, method); }, delay, -1);
}
void Component::CancelInvoke() { Engine::Current()->CancelInvokes(this, nullptr); }
void Component::CancelInvoke(const std::string& key) { Engine::Current()->CancelInvokes(this, &key); }
bool Component::IsInvoking() const { return Engine::Current()->HasInvokes(this); }

}  // namespace gl
