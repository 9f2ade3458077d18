#pragma once
#include <glm/glm.hpp>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"

namespace gl {

// The on-screen driving controls of a phone: the touch group (steer buttons bottom left,
// pedals bottom right) or the tilt group (steer by tilting, pedals bottom right), by the
// stored "MobileControlType". PlayerInput adds what they give to the keys. A touch presses the
// shown group's child widget it lands on, by name (SteerLeft, SteerRight, Brake, Gas); groups
// without laid-out widgets fall back on screen regions measured on `screenSize`.
class MobileControls : public Component {
 public:
  Ref<GameObject> touchGroup;
  Ref<GameObject> tiltGroup;
  // The screen the fallback regions are measured on, in pixels.
  glm::vec2 screenSize{1280.f, 720.f};
  // Sideways tilt (in g) that gives full lock.
  float tiltForFullLock = 0.5f;
  // "Touch" or "Tilt", as read at start.
  std::string controlType;

  float steer() const { return steer_; }
  float throttle() const { return throttle_; }
  float brake() const { return brake_; }
  bool tilt() const { return controlType == "Tilt"; }

  void Awake() override;
  void Update() override;
  void Reflect(Reflector& r) override;

 private:
  float steer_ = 0, throttle_ = 0, brake_ = 0;
};

}  // namespace gl
