/*
 * Each physics step of a running race turns the angle between the car's flat velocity and its
 * heading into points held in current_. Bank moves them to the racer's driftPoints once the slide
 * has lapsed for graceTime, while a sudden speed loss clears them first.
 */
#include "platform/racekit/DriftScorer.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racekit/RaceController.h"
#include "platform/racekit/RacerStats.h"

namespace gl {

void DriftScorer::Start() {
  body_ = gameObject()->GetComponent<Rigidbody>();
  stats_ = gameObject()->GetComponent<RacerStats>();
}

void DriftScorer::Bank() {
  // A second call adds nothing, as the first one empties current_.
  if (stats_ && current_ > 0) stats_->driftPoints += current_;
  current_ = 0;
  drifting_ = false;
}

void DriftScorer::FixedUpdate() {
  RaceController* race = RaceController::instance;
  if (!body_ || !stats_ || !race || !race->raceHasStarted() || !stats_->racing()) return;
  float dt = Time::fixedDeltaTime();
  glm::vec3 v = body_->velocity();
  glm::vec2 flat(v.x, v.z);
  float speed = glm::length(flat);
  float lost = lastSpeed_ - speed;
  lastSpeed_ = speed;
  if (drifting_ && lost > crashSpeedLoss) {
    current_ = 0;
    drifting_ = false;
    return;
  }
  glm::vec3 f = transform().forward();
  glm::vec2 heading(f.x, f.z);
  float slip = 0;
  if (speed > 1e-3f && glm::length(heading) > 1e-3f) {
    float c = glm::dot(flat / speed, glm::normalize(heading));
    // Rounding can push the cosine just past 1, where acos would give NaN.
    slip = std::acos(std::clamp(c, -1.f, 1.f));
  }
  float slipDeg = glm::degrees(slip);
  if (speed >= minSpeed && slipDeg >= minSlipAngle && slipDeg <= maxSlipAngle) {
    drifting_ = true;
    sinceSlide_ = 0;
    // At 20 m/s and 30 degrees (0.524 rad) the defaults earn 50 * 20 * 0.524 = 524 points a
    // second.
    current_ += pointsPerSecond * speed * slip * dt;
  } else if (drifting_) {
    sinceSlide_ += dt;
    if (sinceSlide_ >= graceTime) Bank();
  }
}

void DriftScorer::Reflect(Reflector& r) {
  r.Field("minSpeed", minSpeed);
  r.Field("minSlipAngle", minSlipAngle);
  r.Field("maxSlipAngle", maxSlipAngle);
  r.Field("pointsPerSecond", pointsPerSecond);
  r.Field("graceTime", graceTime);
  r.Field("crashSpeedLoss", crashSpeedLoss);
}

}  // namespace gl
