#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace gl {

// One state of a screen ("Paused") and the objects it shows, by paths relative to the object
// holding the ScreenStates ("" is that object itself).
struct ScreenState {
  std::string name;
  std::vector<std::string> show;

  void Reflect(Reflector& r) {
    r.Field("name", name);
    r.Field("show", show);
  }
};

// The states a screen can be in, so tools and tests can put it in each one (and a button can,
// through ShowState): a state hides every object that any state shows, then shows its own.
class ScreenStates : public Component {
 public:
  std::vector<ScreenState> states;

  // Puts the screen in the named state. False, with a warning, when it has no such state; a
  // path that names no object is a warning and the rest still apply.
  bool Apply(const std::string& name);
  void Reflect(Reflector& r) override {
    r.Field("states", states);
    r.Method("ShowState", &ScreenStates::ShowState);
  }

 private:
  void ShowState(const std::string& name) { Apply(name); }
};

}  // namespace gl
