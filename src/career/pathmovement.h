#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"
#include "platform/core/Routine.h"

// Moves its object to a waypoint, late in the level: every frame schedules one step 27 s of
// real time ahead, so the motion starts 27 s after the scene does, pause or not, and then
// runs in game time.
class pathmovement : public gl::Component {
 public:
  static constexpr double kStepDelay = 27;  // seconds of real time

  gl::Ref<gl::GameObject> waypoints;
  float speed = 1;  // world units per second of game time

  void Update() override;
  void Reflect(gl::Reflector& r) override;

 private:
  gl::Routine Step();
};
