#pragma once
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/racekit/PathCircuit.h"
#include "platform/racekit/RaceController.h"

// Moves its car along the race path at a fixed speed once the race has started, as a driver
// keeping perfectly to the line would.
class PathFollower : public gl::Component {
 public:
  float speed = 40;  // m/s
  float d = -1;      // metres along the path
  void Update() override {
    gl::RaceController* race = gl::RaceController::instance;
    if (!race || !race->raceHasStarted()) return;
    auto* path = gl::Engine::Current()->FindObjectOfType<gl::PathCircuit>();
    if (d < 0) d = path->DistanceOf(transform().position());
    d += speed * gl::Time::deltaTime();
    glm::vec3 dir = path->DirectionAt(d);
    transform().SetPositionAndRotation(path->PositionAt(d),
                                       glm::quatLookAt(-dir, glm::vec3(0, 1, 0)));
  }
};
