#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"

namespace gl {
class PathCircuit;
}

// The intro's camera rig: flies along a track's path a little behind and above a car, swinging
// slowly from one side of the road to the other, and keeps the car in view. Without a car it
// flies the path at `speed`. The camera sits under this object, so its own shake rides on top.
class CameraFlight : public gl::Component {
 public:
  gl::Ref<gl::PathCircuit> path;   // empty: the scene's first PathCircuit
  gl::Ref<gl::GameObject> target;  // the car to keep in view
  float startDistance = 0;         // metres along the path where the flight starts
  float speed = 20;                // m/s along the path when there is no car
  float behind = 16;               // metres along the path behind the car
  float height = 9;                // metres above the path
  float sideSwing = 14;            // metres either side of the path at the widest
  float swingPeriod = 20;          // seconds for one swing from side to side and back
  float smoothing = 2.5f;          // per second: how quickly the rig closes on where it wants to be

  void Start() override;
  void LateUpdate() override;
  void Reflect(gl::Reflector& r) override;

 private:
  gl::PathCircuit* Path();
  void Place(bool snap);

  float distance_ = 0;
  float elapsed_ = 0;
};
