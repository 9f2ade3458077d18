#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"

namespace gl {

class GameObject;

// Puts a vehicle's wheel models where its drive controller's wheels are, every frame: each rides
// on its suspension so its tyre stands on the ground under it, the steered ones turn with the
// lock and all roll with the speed. Only looks: the controller never reads it back. A wheel keeps
// the x and z it was placed at, and its placed height is its rest pose (a model without a
// controller, on the garage's turntable, stays in it).
class WheelVisuals : public Component {
 public:
  // In the controller's wheel order: front left, front right, rear left, rear right (a bike's
  // front, then rear).
  std::vector<Ref<GameObject>> wheels;
  // The wheel models' own radius, m: the tyre's lowest point is put on the ground.
  float wheelRadius = 0.38f;
  // How far, m, a wheel may rise above its rest pose and hang below it: any higher and the tyre
  // would go into the body over it.
  float bumpTravel = 0.12f;
  float droopTravel = 0.25f;
  // The first this many wheels of the list turn with the steering.
  int steeredWheels = 2;

  void Start() override;
  void LateUpdate() override;
  void Reflect(Reflector& r) override;

 private:
  std::vector<glm::vec3> rest_;
  float roll_ = 0;  // radians every wheel has turned through
};

}  // namespace gl
