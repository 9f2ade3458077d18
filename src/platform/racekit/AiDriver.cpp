#include "platform/racekit/AiDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racekit/PathCircuit.h"
#include "platform/racekit/RaceController.h"
#include "platform/racekit/RacerStats.h"
#include "platform/vehicle/DriveControl.h"

namespace gl {
namespace {
// Live drivers in the order they were switched on, and every car in the race (the player's
// too), looked up again now and then, for keeping clear of each other.
struct LiveDrivers {
  std::vector<AiDriver*> drivers;
  std::vector<Ref<RacerStats>> cars;
  // Each car's drive control, looked up when the cars are found; the reference to the component
  // that drives says whether it still lives.
  std::vector<std::pair<Ref<Component>, DriveControl*>> controls;
  double carsFound = -1e9;
};
LiveDrivers& Live() { return Engine::Current()->State<LiveDrivers>(); }
std::vector<AiDriver*>& Drivers() { return Live().drivers; }

// The centre-to-centre distance behind a car at which a follower has stopped closing in.
constexpr float kFollowGap = 6.f;
// Centre to centre along the car, metres: a car less than kAlongside ahead is beside this one,
// not ahead; one passed is left room until it is kClearBehind behind.
constexpr float kAlongside = 3.5f;
constexpr float kClearBehind = 7.f;
// Metres per second below which a car queues behind the one ahead rather than pulling out.
constexpr float kPassFrom = 6.f;
// Cornering grip (m/s^2) at and below which the ground counts as loose, where a driver trusts
// only kLooseShare of the tyres' figure; 3 m/s^2 more is firm ground.
constexpr float kLooseGrip = 8.f;
constexpr float kLooseShare = 0.9f;
// The share of its cornering a driver uses with another car close by on the opening lap, on
// loose and on firm ground: on snow a knock in the pack is a spin.
constexpr float kCompanyMarginLoose = 0.7f;
constexpr float kCompanyMarginFirm = 0.8f;
}  // namespace

AiDriver::Tuning AiDriver::tuning() const {
  switch (difficulty) {
    case AiDifficulty::Easy:
      return {0.78f, 0.55f, 0.35f, 0.1f, 0.5f, 0.f, 2.5f};
    case AiDifficulty::Meduim:
      return {0.9f, 0.72f, 0.2f, 0.06f, 0.75f, 3.f, 3.f};
    case AiDifficulty::Hard:
      return {1.f, 1.f, 0.08f, 0.02f, 1.f, 5.5f, 3.4f, 1.4f};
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
  // No two drivers of a level are quite alike, and no two leave the grid alike.
  pace_ = 1.f + Random::Range(-0.025f, 0.025f);
  launch_ = Random::Range(0.3f, 0.9f);
}
void AiDriver::OnEnable() {
  Drivers().push_back(this);
  stuck_ = 0;
}
void AiDriver::OnDisable() {
  std::erase(Drivers(), this);
  if (DriveControl* c = control()) c->SetInputs(0, 0, 0, false);
}

void AiDriver::GripLimits(float& lat, float& decel) {
  Tuning t = tuning();
  lat = lateralGrip;
  decel = brakingDecel;
  if (DriveControl* c = control(); c && c->cornerGrip() > 0) {
    if (difficulty == AiDifficulty::Custom) {
      // A hand-tuned driver keeps to its own figures where the car holds more, and goes by
      // what the car holds, with a margin, where it holds less (snow, the ground off the road).
      lat = std::min(lat, c->cornerGrip() * 0.8f);
      decel = std::min(decel, c->brakeDecel() * 0.85f);
    } else {
      // On loose ground a little under the tyres' figure, for the same reason.
      lat = c->cornerGrip() * (kLooseShare + (1.f - kLooseShare) * Firmness());
      // A drift race wants the car thrown into the bends: there the driver brakes by the
      // tyres' figure and lets the slide take off the rest.
      decel = DriftRace() ? c->brakeDecel() : std::min(c->brakeDecel(), brakeSeen_);
    }
  }
  lat *= t.cornering * pace_ * confidence_;
  // In the pack of the opening lap the driver leaves a margin: a slide there takes others with
  // it. Later the field has spread out and a car close by is one to race.
  if (company_ && OpeningLap())
    lat *= kCompanyMarginLoose + (kCompanyMarginFirm - kCompanyMarginLoose) * Firmness();
  decel = std::max(1.f, decel * t.braking);
  // Sliding is the point of a drift race: into the bends faster than the grip holds.
  if (DriftRace()) lat *= kDriftCornerTrust;
}

float AiDriver::TargetSpeed(PathCircuit& p, float v, float top) {
  float lat, decel;
  GripLimits(lat, decel);
  float window = v * v / (2 * decel) + 10.f;
  float target = top;
  bool onLine = line_ && !line_->empty() && !DriftRace();
  size_t cursor = RacingLine::kNoCursor;
  for (float s = 0; s <= window; s += 4.f) {
    float k = onLine ? line_->CurvatureAt(distance_ + s, cursor) : p.CurvatureAt(distance_ + s);
    float corner = k > 1e-4f ? std::sqrt(lat / k) : top;
    target = std::min(target, std::sqrt(corner * corner + 2 * decel * s));
  }
  return target;
}

float AiDriver::Traffic(PathCircuit& p, float v, float decel, float& passTarget) {
  LiveDrivers& live = Live();
  double now = Time::timeAsDouble();
  if (now - live.carsFound > 1.0 || now < live.carsFound) {
    live.cars.clear();
    live.controls.clear();
    for (RacerStats* r : RacerStats::FindAll()) {
      live.cars.emplace_back(r);
      DriveControl* dc = r->gameObject()->GetComponent<DriveControl>();
      live.controls.emplace_back(dynamic_cast<Component*>(dc), dc);
    }
    live.carsFound = now;
  }
  Transform& tr = transform();
  glm::vec3 pos = tr.position(), fwd = tr.forward(), right = tr.right();
  glm::vec3 pathRight =
      glm::normalize(glm::cross(glm::vec3(0, 1, 0), p.DirectionAt(distance_)) + glm::vec3(1e-6f));
  float myLat = glm::dot(pos - p.PositionAt(distance_), pathRight);
  lat_ = myLat;
  float limit = 1e9f, nearest = 1e9f;
  passTarget = 0;
  bool passing = false;
  company_ = false;
  for (size_t k = 0; k < live.cars.size(); ++k) {
    RacerStats* other = live.cars[k].get();
    if (!other || other->gameObject() == gameObject() || !other->gameObject()->activeInHierarchy())
      continue;
    glm::vec3 rel = other->transform().position() - pos;
    float ahead = glm::dot(rel, fwd), side = glm::dot(rel, right);
    if (ahead < -kClearBehind || ahead > 30.f || std::abs(rel.y) > 4.f) continue;
    float otherLat = myLat + side;
    if (ahead < 25.f && std::abs(side) < 5.f) company_ = true;
    // Side by side, the cars touching or about to: braking would only drag both down, so this
    // one steers clear and leaves the speed alone.
    if (ahead < kAlongside) {
      if (std::abs(side) < 3.2f && ahead < nearest) {
        nearest = ahead;
        passTarget = std::clamp(otherLat + (side > 0 ? -3.2f : 3.2f), -p.lineReach, p.lineReach);
        passing = true;
      }
      continue;
    }
    if (std::abs(side) > 2.4f) continue;
    DriveControl* oc = live.controls[k].first ? live.controls[k].second : nullptr;
    float otherSpeed = oc ? oc->speed() : 0.f;
    // The speed from which this car still stops closing before it reaches the other's back.
    float room = std::max(0.f, ahead - kFollowGap);
    limit = std::min(limit,
                     otherSpeed + std::sqrt(2 * decel * room) - (ahead < kFollowGap ? 0.5f : 0.f));
    // A slower car ahead is passed, not queued behind: out to whichever side of it has the
    // road, the side this car is already on when both have. Only once this car is rolling and
    // really faster: on the grid every car ahead is as slow, and a side move from a standstill
    // turned the car round.
    if (ahead < nearest && v > otherSpeed + 0.5f && v > kPassFrom && ahead < avoidDistance) {
      nearest = ahead;
      float reach = tuning().passReach;
      float toRight = otherLat + reach, toLeft = otherLat - reach;
      bool rightFree = toRight<p.lineReach, leftFree = toLeft> - p.lineReach;
      bool goRight = rightFree && (!leftFree || side <= 0);
      passTarget = goRight ? toRight : leftFree ? toLeft : myLat;
      passing = true;
    }
  }
  if (!passing) passTarget = std::nanf("");
  return limit;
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

  // The line of the level being driven, which the race may set after Start; the path draws
  // it once and keeps it, so asking each step costs a lookup and never holds a stale line.
  line_ = &p.LineFor(std::clamp(t.lineWidth, 0.f, std::max(p.lineReach, 0.f)));
  float lat, decel;
  GripLimits(lat, decel);
  float passTarget = 0;
  float follow = Traffic(p, v, decel, passTarget);

  float look = lookAhead + std::max(v, 0.f) * lookAheadPerSpeed;
  // A drift race is driven on the middle of the road, where the bends are sharpest.
  float lineAt = DriftRace() ? 0.f : line_->OffsetAt(distance_ + look);
  // Ease out beside a car being passed and back onto the line after it, a few metres a second
  // where the grip allows and slower where the bend already asks for most of it (a swerve in a
  // snowy bend at the limit is a spin), and gently at a crawl, where the same few metres would
  // take full lock and turn the car round.
  float wantPass = std::isnan(passTarget) ? 0.f : passTarget - lineAt;
  float spare = 1.f - v * v * line_->CurvatureAt(distance_) / std::max(lat, 0.5f);
  float step = std::min(3.f, 0.3f * std::abs(v)) * dt * std::clamp(spare, 0.2f, 1.f);
  pass_ += std::clamp(wantPass - pass_, -step, step);
  float across = std::clamp(lineAt + pass_, -p.lineReach, p.lineReach);
  glm::vec3 aim = p.PositionAt(distance_ + look);
  glm::vec3 dir = p.DirectionAt(distance_ + look);
  // Towards the line no steeper than about 20 degrees off the path: off the grid, or back
  // from wide, the look-ahead is short, and aiming straight at a line metres across took full
  // lock at walking pace and turned the car round. A course of gates has no line to ease onto:
  // there the path itself is the way through.
  if (p.lineReach > 0) {
    float reach = 0.36f * look;
    across = std::clamp(across, lat_ - reach, lat_ + reach);
  }
  aim += glm::normalize(glm::cross(glm::vec3(0, 1, 0), dir) + glm::vec3(1e-6f)) * across;
  glm::vec3 local = tr.InverseTransformPoint(aim);
  float angle = glm::degrees(std::atan2(local.x, local.z));

  noiseTimer_ -= dt;
  if (noiseTimer_ <= 0) {
    noiseTarget_ = Random::Range(-1.f, 1.f) * t.noise;
    noiseTimer_ = 0.5f;
  }
  noise_ += (noiseTarget_ - noise_) * std::min(1.f, dt * 2.f);
  float wantSteer = std::clamp(angle / std::max(c->steerLock(), 1.f) + noise_, -1.f, 1.f);

  float target = std::min(TargetSpeed(p, std::max(v, 0.f), top), follow);
  float wantThrottle = 0, wantBrake = 0;
  if (v < target - 0.5f)
    wantThrottle = 1;
  else if (v > target + 0.5f)
    // The target already follows the braking the driver planned on: over it, the car has to
    // brake at about that rate at once or it reaches the bend too fast.
    wantBrake = std::clamp((v - target) / 1.5f, 0.3f, 1.f);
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
    if (RaceController* race = RaceController::instance) race->RequestRespawn(gameObject());
  }

  // Off the start each driver feeds the throttle in over its own launch time, so the grid
  // pulls apart instead of reaching the first bend nose to tail.
  if (c->inputEnabled())
    sinceGo_ = sinceGo_ < 0 ? 0 : sinceGo_ + dt;
  else
    sinceGo_ = -1;
  if (sinceGo_ >= 0 && sinceGo_ < launch_)
    wantThrottle = std::min(wantThrottle, 0.4f + 0.6f * sinceGo_ / launch_);

  float k = t.reaction > 0 ? std::min(1.f, dt / t.reaction) : 1.f;
  // A slide is caught at once whatever the level: steering late into one sets up the next,
  // the other way, until the car spins.
  float steerK = sliding ? std::max(k, std::min(1.f, dt / 0.1f)) : k;
  steer_ += (wantSteer - steer_) * steerK;
  throttle_ += (wantThrottle - throttle_) * k;
  brake_ += (wantBrake - brake_) * k;
  // A bend taken near the limit without a slide makes the driver trust a little more of the
  // car's grip, up to its level's reach; a slide shows where the limit is, and from then on
  // the driver keeps a little under it.
  if (sliding && !wasSliding_ && !drift) {
    ceiling_ = std::max(0.8f, confidence_ - 0.05f);
    confidence_ = std::max(0.75f, confidence_ - 0.15f);
  } else if (!sliding && v * v * line_->CurvatureAt(distance_) > 0.7f * lat) {
    // Past the tyres' figure only on firm ground: on snow a slide is a spin before it is caught.
    float reach = 1.f + (t.gripReach - 1.f) * std::max(Firmness(), 0.3f);
    confidence_ = std::min({reach, ceiling_, confidence_ + 0.1f * dt});
  }
  // A slide long ago (or a knock from another car) is forgotten by degrees.
  ceiling_ += 0.01f * dt;
  wasSliding_ = sliding;
  // Even a slow driver lifts off the brake at once when the car starts to slide.
  if (sliding) brake_ = 0;
  // What hard braking really gives, learned as the car goes: a turning, loaded car on loose
  // ground stops in far less than its tyres' figure promises, and a plan built on that figure
  // arrives at every bend too fast.
  if (brake_ > 0.3f && throttle_ < 0.1f && !sliding && v > 4.f && lastSpeed_ > v)
    brakeSeen_ += ((lastSpeed_ - v) / (dt * brake_) - brakeSeen_) * std::min(1.f, dt / 0.5f);
  lastSpeed_ = v;
  c->SetInputs(steer_, throttle_, brake_, handbrakeLeft_ > 0);
}

float AiDriver::Firmness() {
  DriveControl* c = control();
  return c ? std::clamp((c->cornerGrip() - kLooseGrip) / 3.f, 0.f, 1.f) : 1.f;
}

bool AiDriver::OpeningLap() {
  if (!stats_) stats_ = gameObject()->GetComponent<RacerStats>();
  return !stats_ || stats_->laps < 1;
}

bool AiDriver::DriftRace() const {
  RaceController* race = RaceController::instance;
  return race && race->raceRules().aiDrifts && race->raceHasStarted();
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
