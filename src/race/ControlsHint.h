#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"
#include "platform/core/Routine.h"

// The driving controls, told once: on the grid of the player's first race (a career level
// included) the keys show, a game controller's buttons while one is plugged in, or the touch
// pedals once the screen has been touched, until a few seconds after the start. A stored flag
// keeps them from showing in any later race.
class ControlsHint : public gl::Component {
 public:
  gl::Ref<gl::GameObject> keysPanel;
  gl::Ref<gl::GameObject> padPanel;
  gl::Ref<gl::GameObject> touchPanel;
  // How long the hint stays up once the race is under way, in seconds of game time.
  float secondsAfterStart = 4;

  void Start() override;
  void Update() override;
  void Reflect(gl::Reflector& r) override;

 private:
  gl::Routine ShowUntilUnderWay();
  // The panel for how the player drives now; none when the hint is over.
  void ShowPanels();
  bool showing_ = false;
  bool touched_ = false;
};
