/*
 * Keeps one instance slot per type in the running engine's state, made empty when first asked for.
 */
#include "platform/core/Instance.h"

#include <unordered_map>

#include "platform/core/Engine.h"

namespace gl {
namespace {
struct InstanceSlots {
  std::unordered_map<std::type_index, InstanceSlotValue> slots;
};
}  // namespace

InstanceSlotValue* InstanceSlot(std::type_index key) {
  Engine* engine = Engine::Current();
  return engine ? &engine->State<InstanceSlots>().slots[key] : nullptr;
}

}  // namespace gl
