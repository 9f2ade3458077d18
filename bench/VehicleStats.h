#pragma once
// How each garage vehicle really drives, measured headless on flat dirt road at a fixed step:
// top speed, 0-80 km/h, braking from 80 km/h, and the fastest steady lap of a fixed circle.
// The same figures drive bench_vehicle_stats (which writes the garage's stats file) and the
// test that keeps that file honest, so both go through MeasureVehicle and StatBars below.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ContentManifest.h"
#include "app/AllTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Layers.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racekit/AiDriver.h"
#include "platform/racekit/PlayerInput.h"
#include "platform/vehicle/DriveControl.h"

namespace vehicle_stats {

// The garage's vehicles, by template under resources/vehicles/, in showroom order (the car list).
inline const std::vector<std::string>& GarageVehicles() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const gl::Json& car : content::Records("cars"))
      if (car.contains("template") && car["template"].is_string()) out.push_back(car["template"]);
    return out;
  }();
  return names;
}

// Where the measured figures and the bars made from them are kept; make_garage_scene.py reads
// it for the showroom's stat bars.
inline constexpr const char* kStatsFile = "resources/vehicles/stats.json";

struct Figures {
  float topSpeedKmh = 0;   // after a long run at full throttle on the straight
  float zeroTo80s = 0;     // seconds from standstill to 80 km/h at full throttle
  float brake80m = 0;      // metres from 80 km/h to a stop under full brakes
  float corneringMs2 = 0;  // sideways acceleration, m/s^2, at the fastest held lap of the circle
  std::string error;       // empty when every figure was measured
};

struct Bars {
  float speed = 0, acceleration = 0, handling = 0, braking = 0;
};

// The scale of every bar: the raw figure that reads empty and the one that reads full, each
// figure placed linearly between them and clamped. They are fixed rather than taken from the
// cars of the day, so retuning one car moves only its own bars, and set so the garage spreads
// from about a third to nearly full on each bar:
//  - top speed 80..130 km/h: the Buggy and the Hauler top out near 97, the Sprinter at 125;
//  - 0-80 km/h 10..4.5 s (less is better): the Hauler needs 8 s, the arcade Buggy 5;
//  - braking 35..19 m from 80 km/h (less is better): most cars stop in 28 m on dirt road, the
//    Hauler's big brakes in 20, the bike in 31;
//  - cornering 10..19 m/s^2 on the 15 m circle: the Sprinter slides out at 12.6, the Hauler holds
//    18; the arcade Buggy and bike turn at a fixed rate, which on this circle lands them among
//    the cars (on wider bends they never lift).
struct Bounds {
  float empty, full;
};
inline constexpr Bounds kTopSpeedKmh{80, 130};
inline constexpr Bounds kZeroTo80s{10, 4.5f};
inline constexpr Bounds kBrake80m{35, 19};
inline constexpr Bounds kCorneringMs2{10, 19};

inline float Bar(float raw, Bounds b) {
  float v = (raw - b.empty) / (b.full - b.empty);
  return std::round(std::clamp(v, 0.f, 1.f) * 100.f) / 100.f;
}

inline Bars StatBars(const Figures& f) {
  return {Bar(f.topSpeedKmh, kTopSpeedKmh), Bar(f.zeroTo80s, kZeroTo80s),
          Bar(f.corneringMs2, kCorneringMs2), Bar(f.brake80m, kBrake80m)};
}

// The fixed frame the measurements run at; physics steps at the engine's own fixed step inside.
inline constexpr double kFrame = 1.0 / 60.0;
// The circle the cornering is measured on, metres: a hairpin, where the cars differ most.
inline constexpr float kCircleRadius = 15.f;

// The road runs along +Z from kRoadStart, kRoadTiles slabs of kTile metres.
inline constexpr float kTile = 200.f;
inline constexpr int kRoadTiles = 30;
inline constexpr float kRoadStart = -3000.f;
// Where the straight runs start: room for several kilometres ahead.
inline constexpr glm::vec3 kStraightStart{0, 0.9f, kRoadStart + 100.f};

// One vehicle alone on a flat dirt road, driven by these inputs rather than by its player keys
// or its computer driver.
class Proving {
 public:
  // The car starts at rest at `at`, heading `yawDeg` degrees about up (0 along +Z).
  Proving(const std::string& vehicle, glm::vec3 at, float yawDeg) {
    RegisterAllTypes();
    engine_ = std::make_unique<gl::Engine>(gl::EngineOptions{});
    // The road is a row of slabs rather than one: Bullet's ray against a single box a few
    // kilometres wide misses it now and then, and the car sinks onto its chassis and crawls.
    for (int i = 0; i < kRoadTiles; ++i) {
      gl::GameObject* ground = engine_->CreateGameObject("Ground");
      ground->layer = gl::LayerMask::NameToLayer("Terrain");
      ground->transform().setPosition({0, -0.5f, kRoadStart + kTile * (i + 0.5f)});
      auto* box = ground->AddComponent<gl::BoxCollider>();
      box->size = {kTile, 1, kTile};
      box->surface = gl::SurfaceType::DirtRoad;
    }
    std::string path = "resources/vehicles/" + vehicle;
    auto tmpl = gl::Resources::LoadAssetTemplate(path);
    if (!tmpl) {
      error = "the vehicle template " + path + " could not be loaded";
      return;
    }
    car_ = engine_->InstantiateTemplate(*tmpl, path, at,
                                        glm::angleAxis(glm::radians(yawDeg), glm::vec3(0, 1, 0)));
    if (!car_ || !(control_ = car_->GetComponent<gl::DriveControl>())) {
      error = "the vehicle template " + path + " has no drive controller";
      return;
    }
    // Whoever else would drive the car gets out: the player's keys (none held, they would
    // release every pedal each frame) and the computer.
    if (auto* keys = car_->GetComponent<gl::PlayerInput>()) keys->setEnabled(false);
    if (auto* ai = car_->GetComponent<gl::AiDriver>()) ai->setEnabled(false);
    control_->SetInputEnabled(true);
    Hold(0, 0, 0, 1.0);  // settle on the suspension
    settledHeight_ = position().y;
  }

  bool ready() const { return control_ != nullptr; }
  gl::DriveControl& control() { return *control_; }
  glm::vec3 position() const { return car_->transform().position(); }
  double time() const { return frames_ * kFrame; }
  // How far the car has sunk below the height it settled at: more than a few centimetres and
  // its wheels have lost the road.
  float sunk() const { return settledHeight_ - position().y; }

  void Step(float steer, float throttle, float brake) {
    control_->SetInputs(steer, throttle, brake, false);
    engine_->Frame(kFrame, kFrame);
    ++frames_;
  }
  void Hold(float steer, float throttle, float brake, double seconds) {
    for (int i = 0; i < int(seconds / kFrame + 0.5); ++i) Step(steer, throttle, brake);
  }
  std::string error;

 private:
  std::unique_ptr<gl::Engine> engine_;
  gl::GameObject* car_ = nullptr;
  gl::DriveControl* control_ = nullptr;
  long frames_ = 0;
  float settledHeight_ = 0;
};

inline constexpr float k80 = 80.f / 3.6f;

// From standstill: the time to 80 km/h, then on until the pull has faded into the drag.
inline void MeasureStraight(const std::string& vehicle, Figures& f) {
  Proving p(vehicle, kStraightStart, 0);
  if (!p.ready()) {
    f.error = p.error;
    return;
  }
  double start = p.time();
  float top = 0;
  f.zeroTo80s = -1;
  // Top speed is reached when a further second adds less than 0.05 km/h.
  float secondAgo = 0, sunk = 0;
  for (int i = 0; i < int(60 / kFrame); ++i) {
    p.Step(0, 1, 0);
    sunk = std::max(sunk, p.sunk());
    float v = p.control().speed();
    top = std::max(top, v);
    if (f.zeroTo80s < 0 && v >= k80) f.zeroTo80s = float(p.time() - start);
    if (i % 60 == 59) {
      if (f.zeroTo80s >= 0 && v - secondAgo < 0.05f / 3.6f) break;
      secondAgo = v;
    }
  }
  f.topSpeedKmh = top * 3.6f;
  if (sunk > 0.15f)
    f.error = "sank onto its chassis on the straight: its wheels lost the road";
  else if (f.zeroTo80s < 0)
    f.error = "never reached 80 km/h";
}

// Up to 80 km/h, then full brakes: the distance until the car has all but stopped.
inline void MeasureBraking(const std::string& vehicle, Figures& f) {
  Proving p(vehicle, kStraightStart, 0);
  if (!p.ready()) return;
  for (int i = 0; i < int(30 / kFrame) && p.control().speed() < k80; ++i) p.Step(0, 1, 0);
  if (p.control().speed() < k80) {
    f.error = "never reached 80 km/h to brake from";
    return;
  }
  glm::vec3 from = p.position();
  for (int i = 0; i < int(30 / kFrame) && p.control().speed() > 0.5f; ++i) p.Step(0, 0, 1);
  glm::vec3 d = p.position() - from;
  f.brake80m = std::sqrt(d.x * d.x + d.z * d.z);
}

// Round a circle of kCircleRadius, the wheel kept on the line by aiming at a point on it a little
// ahead, the speed raised slowly. The figure is the fastest second-long stretch held within a
// metre of the line, as sideways acceleration v^2 / r.
inline void MeasureCornering(const std::string& vehicle, Figures& f) {
  const float r = kCircleRadius;
  // The circle's centre is the origin; the car starts on it heading along +Z, so the centre
  // lies to its left and it laps turning left.
  Proving p(vehicle, {r, 0.9f, 0}, 0);
  if (!p.ready()) return;
  const int window = int(1.0 / kFrame + 0.5);
  std::vector<float> speeds, errors;
  float target = 8.f, wide = 0, best = 0;
  for (int i = 0; i < int(60 / kFrame); ++i) {
    glm::vec3 pos = p.position();
    float angle = std::atan2(pos.z, pos.x);
    float radial = std::sqrt(pos.x * pos.x + pos.z * pos.z);
    float v = std::max(0.f, p.control().speed());
    // The aim point lies ahead along the circle, further the faster the car goes.
    float ahead = std::max(5.f, 0.4f * v) / r;
    glm::vec3 to = glm::vec3(r * std::cos(angle + ahead), 0, r * std::sin(angle + ahead)) - pos;
    glm::vec3 fwd = p.control().forwardDirection();
    // Positive when the aim lies to the left; the controller's steer is positive to the right.
    float left = std::atan2(fwd.x * to.z - fwd.z * to.x, fwd.x * to.x + fwd.z * to.z);
    float lock = glm::radians(std::max(p.control().steerLock(), 1.f));
    // A sliding car settles outside the line it aims along: the time spent wide pulls it in.
    wide = std::clamp(wide + (radial - r) * float(kFrame), -3.f, 3.f);
    float steer = std::clamp(-1.5f * left / lock - 0.3f * (radial - r) - 0.3f * wide, -1.f, 1.f);
    float throttle = std::clamp((target - v) * 0.8f + 0.2f, 0.f, 1.f);
    float brake = v > target + 1.5f ? std::clamp((v - target - 1.5f) * 0.3f, 0.f, 1.f) : 0.f;
    p.Step(steer, throttle, brake);
    target += 0.5f * float(kFrame);
    speeds.push_back(v);
    errors.push_back(std::abs(radial - r));
    if (p.time() > 4 && int(speeds.size()) >= window) {
      float sum = 0, worst = 0;
      for (size_t k = speeds.size() - window; k < speeds.size(); ++k) {
        sum += speeds[k];
        worst = std::max(worst, errors[k]);
      }
      if (worst < 1.f) best = std::max(best, sum / float(window));
    }
    // Three metres wide: the car cannot hold the line any faster.
    if (p.time() > 4 && std::abs(radial - r) > 3.f) break;
    // Well past its top speed: the circle is no limit for this car.
    if (target > p.control().topSpeed() * 1.15f) break;
  }
  f.corneringMs2 = best * best / r;
  if (best <= 0) f.error = "never held the circle for a second";
}

// One vehicle's entry in the stats file: the raw figures rounded as printed, and its bars.
inline gl::Json ToJson(const Figures& f, const Bars& b) {
  // Rounded in double so the file reads 110.2, not the float's 110.19999694824219.
  auto r = [](float v, double scale) { return std::round(double(v) * scale) / scale; };
  return gl::Json{{"topSpeedKmh", r(f.topSpeedKmh, 10)},
                  {"zeroTo80s", r(f.zeroTo80s, 100)},
                  {"brake80m", r(f.brake80m, 10)},
                  {"corneringMs2", r(f.corneringMs2, 10)},
                  {"speed", r(b.speed, 100)},
                  {"acceleration", r(b.acceleration, 100)},
                  {"handling", r(b.handling, 100)},
                  {"braking", r(b.braking, 100)}};
}

inline Figures MeasureVehicle(const std::string& vehicle) {
  Figures f;
  MeasureStraight(vehicle, f);
  if (!f.error.empty()) return f;
  MeasureBraking(vehicle, f);
  if (!f.error.empty()) return f;
  MeasureCornering(vehicle, f);
  return f;
}

}  // namespace vehicle_stats
