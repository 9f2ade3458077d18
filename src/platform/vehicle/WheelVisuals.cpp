/*
 * Poses the wheel models after what the drive controller on the same object reports. Start records
 * each model's rest position; LateUpdate then sets its height from the ground under the wheel, its
 * spin from the car's speed and its turn from the steering angle.
 */
#include "platform/vehicle/WheelVisuals.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/vehicle/DriveControl.h"

namespace gl {

void WheelVisuals::Start() {
  rest_.clear();
  for (size_t i = 0; i < wheels.size(); ++i) {
    GameObject* w = wheels[i].get();
    if (!w)
      Log::Warning("WheelVisuals on " + gameObject()->path() + ": wheel " + std::to_string(i) +
                   " names no object; it is left out");
    // A missing wheel still gets an entry, so rest_ and wheels share indexes and the size check in
    // LateUpdate passes.
    rest_.push_back(w ? w->transform().localPosition : glm::vec3(0));
  }
}

void WheelVisuals::LateUpdate() {
  DriveControl* car = nullptr;
  for (auto& c : gameObject()->components())
    if ((car = dynamic_cast<DriveControl*>(c.get()))) break;
  if (!car || rest_.size() != wheels.size()) return;
  const float radius = std::max(wheelRadius, 0.01f);
  // At 10 m/s, 0.02 s on a 0.4 m radius adds 0.5 rad; fmod keeps the angle within one turn so it
  // does not lose precision as it grows.
  roll_ = std::fmod(roll_ + car->speed() * Time::deltaTime() / radius, 6.2831853f);
  const glm::quat roll = glm::angleAxis(roll_, glm::vec3(1, 0, 0));
  const glm::quat steer = glm::angleAxis(glm::radians(car->steerAngle()), glm::vec3(0, 1, 0));
  for (size_t i = 0; i < wheels.size(); ++i) {
    GameObject* w = wheels[i].get();
    if (!w) continue;
    glm::vec3 p = rest_[i];
    float ground = car->wheelGroundHeight(int(i));
    if (std::isfinite(ground))
      p.y = std::clamp(ground + radius, rest_[i].y - droopTravel, rest_[i].y + bumpTravel);
    Transform& t = w->transform();
    t.localPosition = p;
    // The roll applies first, then the steering; swapped, the steering axis would spin with the
    // wheel.
    t.localRotation = int(i) < steeredWheels ? steer * roll : roll;
  }
}

void WheelVisuals::Reflect(Reflector& r) {
  r.Field("wheels", wheels);
  r.Field("wheelRadius", wheelRadius);
  r.Field("bumpTravel", bumpTravel);
  r.Field("droopTravel", droopTravel);
  r.Field("steeredWheels", steeredWheels);
}

}  // namespace gl
