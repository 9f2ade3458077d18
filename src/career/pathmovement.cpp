/*
 * Steps an object straight towards a target through one delayed coroutine per frame, so many
 * waiting steps overlap.
 */
#include "career/pathmovement.h"

#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void pathmovement::Update() { StartCoroutine(Step()); }

gl::Routine pathmovement::Step() {
  co_await gl::WaitForSecondsRealtime{kStepDelay};
  if (!waypoints) co_return;
  glm::vec3 from = transform().position();
  glm::vec3 to = waypoints->transform().position();
  glm::vec3 gap = to - from;
  float left = glm::length(gap);
  float step = speed * gl::Time::deltaTime();
  // Lands exactly on the target instead of overshooting; otherwise left 10 and step 0.5 cover 0.05
  // of the gap.
  transform().setPosition(left <= step || left == 0 ? to : from + gap * (step / left));
}

void pathmovement::Reflect(gl::Reflector& r) {
  r.Field("waypoints", waypoints);
  r.Field("speed", speed);
}
