/*
 * Finds the wanted state by name first and returns before touching any object when there is none,
 * then switches objects off for the other states and on for the wanted one.
 */
#include "platform/ui/ScreenStates.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace gl {

bool ScreenStates::Apply(const std::string& name) {
  const ScreenState* want = nullptr;
  // The first of several states with the same name wins; later ones are hidden like any other
  // state.
  for (const ScreenState& s : states)
    if (!want && s.name == name) want = &s;
  if (!want) {
    Log::Warning("ScreenStates on \"" + gameObject()->path() + "\" has no state \"" + name + "\"");
    return false;
  }
  auto each = [&](const ScreenState& s, bool show) {
    for (const std::string& p : s.show) {
      Transform* t = gameObject()->transform().Find(p);
      if (!t) {
        Log::Warning("ScreenStates on \"" + gameObject()->path() + "\": state \"" + s.name +
                     "\" shows \"" + p + "\", which is not there");
        continue;
      }
      t->gameObject()->SetActive(show);
    }
  };
  // Hide everything first, so an object two states share ends up shown.
  for (const ScreenState& s : states)
    if (&s != want) each(s, false);
  each(*want, true);
  return true;
}

}  // namespace gl
