#pragma once
// A driver with only the keys, as a practised player drives: full lock or none toward a point
// ahead on a line `offset` metres right of the path, full throttle, and the brake key when the
// bend ahead is sharper than `grip` (m/s^2 of cornering) allows at this speed. A clumsy driver
// (a newcomer) steers late and lifts off the throttle in bends it sees late.
#include <algorithm>
#include <cmath>
#include <deque>
#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racekit/PathCircuit.h"
#include "platform/racekit/RacerStats.h"

class KeyScriptDriver {
 public:
  // line: when above 0, the script drives the racing line of that half width (the line a
  // practised player takes through the bends) instead of the path's centre.
  KeyScriptDriver(float offset, float grip, float line = 0)
      : offset_(offset), grip_(grip), line_(line) {}

  // Steering keys pressed this long (s) after the view asks for them, the way ahead looked
  // at only this far (m), no steering until the aim is this far off (degrees), and off the
  // throttle above liftSpeed (m/s) while the aim is more than liftAngle (degrees) off: a bend
  // seen late.
  struct Clumsy {
    float reaction = 0.2f;
    float look = 5.f;
    float deadBand = 6.f;
    float liftSpeed = 10.f;
    float liftAngle = 25.f;
  };
  static KeyScriptDriver Newcomer(float grip);
  // Drives a course from its start to a finish rather than laps of a circuit.
  KeyScriptDriver& OnOpenCourse() {
    openCourse_ = true;
    return *this;
  }
  // Game times the car crossed the start line forward.
  const std::vector<float>& crossings() const { return crossings_; }
  // How far across the ground from the path's centre line the car ran on the laps after the
  // first (m, the mean over frames): what the script's offset really came to.
  float meanOffset() const { return offsetFrames_ ? float(offsetSum_ / offsetFrames_) : 0.f; }

  void Feed(gl::Engine& e, gl::RacerStats& car) {
    auto* path = e.FindObjectOfType<gl::PathCircuit>();
    if (!path || path->totalLength() <= 0) return;
    gl::Transform& tr = car.transform();
    glm::vec3 pos = tr.position();
    float before = d_;
    d_ = path->DistanceOf(pos, d_);
    // A course from a start to a finish has no lap: its path only closes behind the start, and
    // a point near the start on that closing stretch is still the start.
    if (openCourse_) {
      float len = path->totalLength();
      if (before < 0 ? d_ > len * 0.5f : before < len * 0.25f && d_ > len * 0.75f)
        d_ = std::max(before, 0.f);
    }
    // Laps by the start line alone: a line this wide may miss the checkpoints the race counts.
    float len = path->totalLength();
    // A spin on the line crosses it back and forth: a lap counts once the far side was reached.
    if (d_ > len * 0.4f && d_ < len * 0.6f) halfway_ = true;
    if (before > len * 0.75f && d_ < len * 0.25f && (halfway_ || crossings_.empty())) {
      crossings_.push_back(float(e.time().time));
      halfway_ = false;
    }
    if (crossings_.size() >= 2) {
      glm::vec3 onPath = path->PositionAt(d_);
      offsetSum_ += glm::length(glm::vec2(pos.x - onPath.x, pos.z - onPath.z));
      ++offsetFrames_;
    }
    glm::vec3 fwd = tr.forward();
    float v = 0;
    if (auto* rb = car.gameObject()->GetComponent<gl::Rigidbody>())
      v = glm::dot(rb->velocity(), fwd);
    float look = (isClumsy_ ? clumsy_.look : 7.f) + std::max(v, 0.f) * 0.35f;
    glm::vec3 dir = path->DirectionAt(d_ + look);
    glm::vec3 side = glm::normalize(glm::cross(dir, glm::vec3(0, 1, 0)) + glm::vec3(1e-6f));
    // Out through the start arch on the path, then wide over the first 80 m of the lap.
    float wide = crossings_.empty()
                     ? 0.f
                     : offset_ * std::clamp((d_ + 80.f * (crossings_.size() > 1)) / 80.f, 0.f, 1.f);
    const gl::RacingLine* racing = line_ > 0 ? &path->LineFor(line_) : nullptr;
    if (racing && !racing->empty()) wide = racing->OffsetAt(d_ + look);
    glm::vec3 aim = path->PositionAt(d_ + look) - side * wide;
    glm::vec3 local = tr.InverseTransformPoint(aim);
    float angle = glm::degrees(std::atan2(local.x, local.z));
    float target = 1e9f;
    for (float s = 0; s < v * v / 8.f + 15.f; s += 3.f) {
      float k =
          racing && !racing->empty() ? racing->CurvatureAt(d_ + s) : path->CurvatureAt(d_ + s);
      float corner = k > 1e-4f ? std::sqrt(grip_ / k) : 1e9f;
      target = std::min(target, std::sqrt(corner * corner + 2 * 5.f * s));
    }
    gl::InputState& in = e.input();
    for (const char* k : {"Up", "Down", "Left", "Right"}) in.SetKey(k, false);
    float band = isClumsy_ ? clumsy_.deadBand : 3.f;
    int steer = angle > band ? 1 : angle < -band ? -1 : 0;
    if (isClumsy_) {
      double now = e.time().time;
      seen_.emplace_back(now, steer);
      steer = 0;
      while (!seen_.empty() && seen_.front().first <= now - clumsy_.reaction + 1e-6) {
        steer = seen_.front().second;
        seen_.pop_front();
        late_ = steer;
      }
      steer = late_;
    }
    if (steer > 0) in.SetKey("Right", true);
    if (steer < 0) in.SetKey("Left", true);
    if (v > target + 1.f)
      in.SetKey("Down", true);
    else if (v < target &&
             !(isClumsy_ && std::abs(angle) > clumsy_.liftAngle && v > clumsy_.liftSpeed))
      in.SetKey("Up", true);
  }

 private:
  float offset_, grip_, line_;
  Clumsy clumsy_;
  bool isClumsy_ = false;
  bool openCourse_ = false;
  std::deque<std::pair<double, int>> seen_;  // the steering the view asked for, by game time
  int late_ = 0;                             // the steering the clumsy driver has got to
  float d_ = -1;
  bool halfway_ = false;
  std::vector<float> crossings_;
  double offsetSum_ = 0;
  int offsetFrames_ = 0;
};

inline KeyScriptDriver KeyScriptDriver::Newcomer(float grip) {
  KeyScriptDriver d(0, grip);
  d.isClumsy_ = true;
  return d;
}
