#include "platform/racekit/PlayerInput.h"

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Prefs.h"
#include "platform/racekit/AiDriver.h"
#include "platform/racekit/RaceHooks.h"
#include "platform/vehicle/DriveControl.h"

namespace gl {

void PlayerInput::Start() {
  control_ = gameObject()->GetComponent<DriveControl>();
  if (Prefs::GetString("AutoAcceleration") == "True") autoAcceleration = true;
  if (Application::autopilot()) {
    AiDriver* ai = gameObject()->GetComponent<AiDriver>();
    if (!ai) ai = gameObject()->AddComponent<AiDriver>();
    ai->setEnabled(true);
    setEnabled(false);
  }
}

void PlayerInput::OnDisable() {
  if (control_) control_->SetInputs(0, 0, 0, false);
}

void PlayerInput::Update() {
  if (Input::GetKeyDown("P") || Input::GetKeyDown("Escape"))
    if (RaceHooks::pauseRequest) RaceHooks::pauseRequest();
  if (Input::GetKeyDown("R"))
    if (RaceHooks::respawnRequest) RaceHooks::respawnRequest(gameObject());
  if (!control_) return;
  float steer = Input::GetAxis("Horizontal");
  float vertical = Input::GetAxis("Vertical");
  float throttle = vertical > 0 ? vertical : 0.f;
  float brake = vertical < 0 ? -vertical : 0.f;
  if (autoAcceleration && brake == 0) throttle = 1;
  control_->SetInputs(steer, throttle, brake, Input::GetKey("Space"));
  if (Input::GetKeyDown("N")) control_->FireNitro();
}

void PlayerInput::Reflect(Reflector& r) { r.Field("autoAcceleration", autoAcceleration); }

}  // namespace gl
