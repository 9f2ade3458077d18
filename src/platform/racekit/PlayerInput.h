#pragma once
#include "platform/core/Component.h"
#include "platform/serialize/Reflect.h"

namespace gl {

class DriveControl;

// The player's keys for whichever controller the car carries: arrows or WASD steer, throttle
// and brake; Space the handbrake; N the nitro; R asks for a respawn; P or Escape for a pause.
// With the autopilot the car's AiDriver drives instead.
class PlayerInput : public Component {
 public:
  // Throttle held without a key; read from the stored "AutoAcceleration" at start.
  bool autoAcceleration = false;

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

 private:
  DriveControl* control_ = nullptr;
};

}  // namespace gl
