#include "race/ControlsHint.h"

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Prefs.h"
#include "platform/racekit/RaceController.h"
#include "progress/PrefKeys.h"

void ControlsHint::Start() {
  ShowPanels(false, false);
  if (gl::Prefs::HasKey(keys::ControlsHintShown)) return;
  // Stored as soon as it shows: a player who leaves the first race early has still seen it.
  gl::Prefs::SetInt(keys::ControlsHintShown, 1);
  StartCoroutine(ShowUntilUnderWay());
}

gl::Routine ControlsHint::ShowUntilUnderWay() {
  showing_ = true;
  ShowPanels(gl::Input::touchCount() == 0, gl::Input::touchCount() > 0);
  co_await gl::WaitUntil{[] {
    gl::RaceController* race = gl::RaceController::instance;
    return !race || race->raceHasStarted();
  }};
  co_await gl::WaitForSeconds{secondsAfterStart};
  showing_ = false;
  ShowPanels(false, false);
}

// A player who touches the screen drives by the pedals: the hint follows.
void ControlsHint::Update() {
  if (showing_ && gl::Input::touchCount() > 0) ShowPanels(false, true);
}

void ControlsHint::ShowPanels(bool keys, bool touch) {
  if (keysPanel && keysPanel->activeSelf() != keys) keysPanel->SetActive(keys);
  if (touchPanel && touchPanel->activeSelf() != touch) touchPanel->SetActive(touch);
}

void ControlsHint::Reflect(gl::Reflector& r) {
  r.Field("keysPanel", keysPanel);
  r.Field("touchPanel", touchPanel);
  r.Field("secondsAfterStart", secondsAfterStart);
}
