#include "platform/racekit/PlayerInput.h"

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Time.h"
#include "platform/racekit/AiDriver.h"
#include "platform/racekit/MobileControls.h"
#include "platform/racekit/RaceController.h"
#include "platform/racekit/RacePrefKeys.h"
#include "platform/vehicle/DriveControl.h"

namespace gl {

void PlayerInput::Start() {
  control_ = gameObject()->GetComponent<DriveControl>();
  // The player's own keys, as the settings stored them.
  Engine::Current()->input().bindings().Load();
  mobile_ = Engine::Current()->FindObjectOfType<MobileControls>();
  if (Prefs::GetString(racekeys::AutoAcceleration) == "True") autoAcceleration = true;
  // Under the autopilot the computer drives; the keys still pause and ask for respawns.
  if (Application::autopilot()) {
    AiDriver* ai = gameObject()->GetComponent<AiDriver>();
    if (!ai) ai = gameObject()->AddComponent<AiDriver>();
    if (const std::string& level = Application::autopilotLevel(); !level.empty()) {
      static const char* const kLevels[] = {"Easy", "Meduim", "Hard"};
      bool known = false;
      for (int i = 0; i < 3; ++i)
        if (level == kLevels[i]) {
          ai->SetDifficulty(static_cast<AiDriver::AiDifficulty>(i + 1));
          known = true;
        }
      if (!known)
        Log::Warning("PlayerInput: the autopilot level \"" + level +
                     "\" names no difficulty (Easy, Meduim, Hard); the car's own is kept");
    }
    ai->setEnabled(true);
  }
}

void PlayerInput::OnDisable() {
  // Update no longer runs once disabled, so the last frame's inputs are replaced with zeros here.
  if (control_) control_->SetInputs(0, 0, 0, false);
}

void PlayerInput::Update() {
  // Without a race there is nothing to pause or to be put back on.
  InputState& in = Engine::Current()->input();
  const KeyBindings& keys = in.bindings();
  RaceController* race = RaceController::instance;
  if (race) {
    if (keys.Pressed(in, DriveAction::Pause)) race->RequestPause();
    if (keys.Pressed(in, DriveAction::Respawn)) race->RequestRespawn(gameObject());
  }
  pedalHeld_ = false;
  if (!control_) return;
  // The computer has the wheel (autopilot, the drive to a time trial's start line).
  if (auto* ai = gameObject()->GetComponent<AiDriver>(); ai && ai->enabled()) return;
  // While the car is under way at full pace the arrows and the pad's buttons are the car's; on
  // a paused or slowed screen (a pause panel, a level's end) they move between its controls.
  if (Time::timeScale() > 0.5f && (!race || race->raceState() == RaceState::Racing))
    in.ClaimForDriving();
  float steer = Input::GetAxis("Horizontal");
  float vertical = Input::GetAxis("Vertical");
  float throttle = vertical > 0 ? vertical : 0.f;
  float brake = vertical < 0 ? -vertical : 0.f;
  if (mobile_) {
    steer = std::clamp(steer + mobile_->steer(), -1.f, 1.f);
    throttle = std::max(throttle, mobile_->throttle());
    brake = std::max(brake, mobile_->brake());
  }
  if (autoAcceleration && brake == 0) throttle = 1;
  pedalHeld_ = throttle > 0.1f || brake > 0.1f;
  control_->SetInputs(steer, throttle, brake, keys.Held(in, DriveAction::Handbrake));
  if (keys.Pressed(in, DriveAction::Nitro)) control_->FireNitro();
}

void PlayerInput::Reflect(Reflector& r) { r.Field("autoAcceleration", autoAcceleration); }

}  // namespace gl
