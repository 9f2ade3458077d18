#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"

// Chase-camera presets for the driving buttons, and the nitro button's flare. Only the nitro
// preset sets the height, the look-at height and the field of view; the others change the
// distance alone.
class CameraControlManager : public gl::Component {
 public:
  gl::Ref<gl::GameObject> Player_Camera;

  void On_Nitro_Click();
  void On_Brake_Click();
  void On_Race_Click();
  void On_Idle();
  void StartNitro();
  void Reflect(gl::Reflector& r) override;
};
