#include "race/ControlsHint.h"

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Prefs.h"
#include "platform/racekit/RaceController.h"
#include "progress/PrefKeys.h"

void ControlsHint::Start() {
  ShowPanels();
  if (gl::Prefs::HasKey(keys::ControlsHintShown)) return;
  // Stored as soon as it shows: a player who leaves the first race early has still seen it.
  gl::Prefs::SetInt(keys::ControlsHintShown, 1);
  StartCoroutine(ShowUntilUnderWay());
}

gl::Routine ControlsHint::ShowUntilUnderWay() {
  showing_ = true;
  ShowPanels();
  co_await gl::WaitUntil{[] {
    gl::RaceController* race = gl::RaceController::instance;
    return !race || race->raceHasStarted();
  }};
  co_await gl::WaitForSeconds{secondsAfterStart};
  showing_ = false;
  ShowPanels();
}

void ControlsHint::Update() {
  if (showing_) ShowPanels();
}

// A player who has touched the screen drives by the pedals; one whose last press was on a
// controller, by its buttons; anyone else by the keys. The hint follows as that changes.
void ControlsHint::ShowPanels() {
  touched_ = touched_ || (showing_ && gl::Input::touchCount() > 0);
  bool touch = showing_ && touched_;
  bool pad = showing_ && !touch && gl::Input::padConnected() &&
             gl::Input::lastDevice() == gl::InputDevice::Pad;
  bool keys = showing_ && !touch && !pad;
  for (auto [panel, on] : {std::pair{&keysPanel, keys}, {&padPanel, pad}, {&touchPanel, touch}})
    if (*panel && (*panel)->activeSelf() != on) (*panel)->SetActive(on);
}

void ControlsHint::Reflect(gl::Reflector& r) {
  r.Field("keysPanel", keysPanel);
  r.Field("padPanel", padPanel);
  r.Field("touchPanel", touchPanel);
  r.Field("secondsAfterStart", secondsAfterStart);
}
