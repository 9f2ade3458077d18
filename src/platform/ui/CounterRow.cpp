/*
 * Judges whether either step button can be pressed and turns a signed step into one press; a
 * direction of 0 steps up.
 */
#include "platform/ui/CounterRow.h"

namespace gl {
namespace {

bool Pressable(const Button* b) { return b && b->interactable && b->isActiveAndEnabled(); }

}  // namespace

bool CounterRow::Usable() const {
  return isActiveAndEnabled() && (Pressable(minus.get()) || Pressable(plus.get()));
}

bool CounterRow::Step(int direction) {
  Button* b = direction < 0 ? minus.get() : plus.get();
  return b && b->Press();
}

}  // namespace gl
