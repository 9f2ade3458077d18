#include "platform/racekit/AiDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racekit/PathCircuit.h"
#include "platform/racekit/RaceController.h"
#include "platform/racekit/RaceHooks.h"
#include "platform/vehicle/DriveControl.h"

namespace gl {
namespace {
// Live drivers in the order they were switched on, for keeping clear of each other.
struct LiveDrivers {
  std::vector<AiDriver*> drivers;
};
std::vector<AiDriver*>& Drivers() { return Engine::Current()->State<LiveDrivers>().drivers; }
}  // namespace

AiDriver::Tuning AiDriver::tuning() const {
  switch (difficulty) {
    case AiDifficulty::Easy:
      return {0.72f, 0.7f, 0.35f, 0.12f};
    case AiDifficulty::Meduim:
      return {0.85f, 0.85f, 0.2f, 0.07f};
    case AiDifficulty::Hard:
      return {1.f, 1.f, 0.08f, 0.02f};
    case AiDifficulty::Custom:
      break;
  }
  return {topSpeedFactor, corneringFactor, reaction, steeringNoise};
}

DriveControl* AiDriver::control() {
  if (!control_) control_ = gameObject()->GetComponent<DriveControl>();
  return control_;
}

void AiDriver::Start() {
  if (!path) path = Engine::Current()->FindObjectOfType<PathCircuit>();
}
void AiDriver::OnEnable() {
  Drivers().push_back(this);
  stuck_ = 0;
}
void AiDriver::OnDisable() {
  std::erase(Drivers(), this);
  if (DriveControl* c = control()) c->SetInputs(0, 0, 0, false);
}

float AiDriver::TargetSpeed(PathCircuit& p, float v, float top) {
  Tuning t = tuning();
  // The driver's own figures are what it trusts on good ground; where the car under it holds
  // less (snow, the ground off the road) it goes by what the car holds, with a margin.
  float lat = lateralGrip, decel = brakingDecel;
  if (DriveControl* c = control(); c && c->cornerGrip() > 0) {
    lat = std::min(lat, c->cornerGrip() * 0.8f);
    decel = std::max(1.f, std::min(decel, c->brakeDecel() * 0.85f));
  }
  lat *= t.cornering;
  // Sliding is the point of a drift race: into the bends faster than the grip holds.
  if (DriftRace()) lat *= kDriftCornerTrust;
  float window = v * v / (2 * decel) + 10.f;
  float target = top;
  for (float s = 0; s <= window; s += 4.f) {
    float k = p.CurvatureAt(distance_ + s);
    float corner = k > 1e-4f ? std::sqrt(lat / k) : top;
    target = std::min(target, std::sqrt(corner * corner + 2 * decel * s));
  }
  return target;
}

float AiDriver::SlipAngle() {
  if (!body_) body_ = gameObject()->GetComponent<Rigidbody>();
  if (!body_) return 0;
  glm::vec3 vel = body_->velocity(), f = transform().forward();
  vel.y = f.y = 0;
  if (glm::length(vel) < 1.f || glm::length(f) < 1e-3f) return 0;
  vel = glm::normalize(vel);
  f = glm::normalize(f);
  // Positive: the car moves to its right of where it points.
  return glm::degrees(std::atan2(f.z * vel.x - f.x * vel.z, glm::dot(f, vel)));
}

void AiDriver::FixedUpdate() {
  DriveControl* c = control();
  if (!c) return;
  if (!path) path = Engine::Current()->FindObjectOfType<PathCircuit>();
  if (!path || path->totalLength() <= 0) return;
  PathCircuit& p = *path;
  float dt = Time::fixedDeltaTime();
  Tuning t = tuning();
  Transform& tr = transform();
  glm::vec3 pos = tr.position();
  distance_ = p.DistanceOf(pos, distance_);
  float v = c->speed();
  float top = c->topSpeed() * t.topSpeed;

  // Keep clear of the car ahead: aim beside it and do not drive into its back.
  glm::vec3 fwd = tr.forward(), right = tr.right();
  float offset = 0, follow = 1e9f;
  for (AiDriver* other : Drivers()) {
    if (other == this) continue;
    glm::vec3 rel = other->transform().position() - pos;
    float ahead = glm::dot(rel, fwd), side = glm::dot(rel, right);
    if (ahead <= 0 || ahead > avoidDistance || std::abs(side) > 2.6f) continue;
    float push = (side > 0 ? -1.f : 1.f) * 2.6f * (1.f - ahead / avoidDistance);
    if (std::abs(push) > std::abs(offset)) offset = push;
    if (ahead < 7.f && std::abs(side) < 1.8f)
      if (DriveControl* oc = other->control()) follow = std::min(follow, oc->speed());
  }

  float look = lookAhead + std::max(v, 0.f) * lookAheadPerSpeed;
  glm::vec3 aim = p.PositionAt(distance_ + look);
  glm::vec3 dir = p.DirectionAt(distance_ + look);
  aim += glm::normalize(glm::cross(glm::vec3(0, 1, 0), dir) + glm::vec3(1e-6f)) * offset;
  glm::vec3 local = tr.InverseTransformPoint(aim);
  float angle = glm::degrees(std::atan2(local.x, local.z));

  noiseTimer_ -= dt;
  if (noiseTimer_ <= 0) {
    noiseTarget_ = Random::Range(-1.f, 1.f) * t.noise;
    noiseTimer_ = 0.5f;
  }
  noise_ += (noiseTarget_ - noise_) * std::min(1.f, dt * 2.f);
  float wantSteer = std::clamp(angle / std::max(c->steerLock(), 1.f) + noise_, -1.f, 1.f);

  float target = std::min(TargetSpeed(p, std::max(v, 0.f), top), follow + 1.f);
  float wantThrottle = 0, wantBrake = 0;
  if (v < target - 0.5f)
    wantThrottle = 1;
  else if (v > target + 1.5f)
    wantBrake = std::clamp((v - target) / 4.f, 0.2f, 1.f);
  else
    wantThrottle = 0.35f;
  // Facing well away from the path (spun round) calls for slow, full-lock driving.
  if (std::abs(angle) > 70.f) wantThrottle = std::min(wantThrottle, 0.5f);
  // With the tail out on loose ground the brakes would finish the spin: come off them, catch
  // the slide with the steering and let the car settle before braking again.
  // In a drift race the slide is held on the throttle and caught only when it grows too wide.
  bool drift = DriftRace();
  float slip = SlipAngle();
  bool sliding = false;
  if (std::abs(slip) > (drift ? kDriftSlipLimit : 12.f) && v > 5.f) {
    sliding = true;
    wantBrake = 0;
    wantThrottle = std::min(wantThrottle, drift ? 0.6f : 0.3f);
    wantSteer = std::clamp(wantSteer + slip / std::max(c->steerLock(), 1.f), -1.f, 1.f);
  }
  // A drift is started with a flick of the handbrake as the bend begins, then left a moment
  // to run before the next.
  handbrakeLeft_ = std::max(0.f, handbrakeLeft_ - dt);
  driftRest_ = std::max(0.f, driftRest_ - dt);
  if (drift && driftRest_ <= 0 && v > 9.f && std::abs(slip) < 10.f &&
      p.CurvatureAt(distance_ + look * 0.5f) > kDriftBendCurvature) {
    handbrakeLeft_ = 0.25f;
    driftRest_ = 1.5f;
  }

  // Barely moving while trying to go: back out, and in the end ask the race for a respawn.
  bool trying = c->inputEnabled() && (wantThrottle > 0.3f || recover_ > 0);
  if (trying && std::abs(v) < 1.f)
    stuck_ += dt;
  else if (std::abs(v) > 3.f)
    stuck_ = 0;
  if (stuck_ > 1.5f && stuck_ < 2.f && recover_ <= 0) recover_ = 1.2f;
  if (recover_ > 0) {
    recover_ -= dt;
    wantSteer = -wantSteer;
    wantThrottle = 0;
    wantBrake = 1;
  }
  if (stuck_ >= stuckTime) {
    stuck_ = 0;
    if (RaceHooks::respawnRequest) RaceHooks::respawnRequest(gameObject());
  }

  float k = t.reaction > 0 ? std::min(1.f, dt / t.reaction) : 1.f;
  steer_ += (wantSteer - steer_) * k;
  throttle_ += (wantThrottle - throttle_) * k;
  brake_ += (wantBrake - brake_) * k;
  // Even a slow driver lifts off the brake at once when the car starts to slide.
  if (sliding) brake_ = 0;
  c->SetInputs(steer_, throttle_, brake_, handbrakeLeft_ > 0);
}

bool AiDriver::DriftRace() const {
  RaceController* race = RaceController::instance;
  return race && race->raceType() == RaceType::Drift && race->raceHasStarted();
}

void AiDriver::Reflect(Reflector& r) {
  r.Field("difficulty", difficulty);
  r.Field("path", path);
  r.Field("topSpeedFactor", topSpeedFactor);
  r.Field("corneringFactor", corneringFactor);
  r.Field("reaction", reaction);
  r.Field("steeringNoise", steeringNoise);
  r.Field("lateralGrip", lateralGrip);
  r.Field("brakingDecel", brakingDecel);
  r.Field("lookAhead", lookAhead);
  r.Field("lookAheadPerSpeed", lookAheadPerSpeed);
  r.Field("avoidDistance", avoidDistance);
  r.Field("stuckTime", stuckTime);
}

}  // namespace gl
