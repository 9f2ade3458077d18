#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"

namespace gl {

// The device back key does what the screen's own back or close control does: on a press it
// presses the first of `controls` that is on show and can be pressed, and spends the key, so a
// screen never leaves by a road the player cannot see. While one of `blockers` shows (a loading
// overlay) the key does nothing, and while an advertisement holds the key this never sees it.
// On the screens before the garage, whose own back key leaves the game, quitOtherwise quits when
// no control is on show (a screen that only waits to move on).
class BackKeyControl : public Component {
 public:
  std::vector<Ref<Button>> controls;
  std::vector<Ref<GameObject>> blockers;
  bool quitOtherwise = false;

  void Update() override;
  // For a screen whose way back is to leave the game (the first screens, before the garage).
  void Quit();
  void Reflect(Reflector& r) override {
    r.Field("controls", controls);
    r.Field("blockers", blockers);
    r.Field("quitOtherwise", quitOtherwise);
    r.Method("Quit", &BackKeyControl::Quit);
  }
};

}  // namespace gl
