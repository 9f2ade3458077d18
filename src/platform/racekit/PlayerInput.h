#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"

namespace gl {

class DriveControl;
class MobileControls;

// The player's keys for whichever controller the car carries: arrows or WASD steer, throttle
// and brake; Space the handbrake; N the nitro; R asks for a respawn; P or Escape for a pause.
// On-screen controls (MobileControls) add to the keys. While the car's AiDriver is on (the
// autopilot) the computer drives and only the pause and respawn keys count.
class PlayerInput : public Component {
 public:
  // Throttle held without a key; read from the stored "AutoAcceleration" at start.
  bool autoAcceleration = false;

  // Whether the player's own keys (or on-screen pedals) asked the car to move this frame; false
  // while the computer drives. The race tells a car stuck against something from one parked.
  bool pedalHeld() const { return pedalHeld_; }

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

 private:
  DriveControl* control_ = nullptr;
  bool pedalHeld_ = false;
  Ref<MobileControls> mobile_;
};

}  // namespace gl
