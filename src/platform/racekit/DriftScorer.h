#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace gl {

class Rigidbody;
class RacerStats;

// Scores the car's slides: while it moves sideways at speed the slide earns points by its
// slip angle and speed; when the slide ends the points are banked on the racer's stats; a
// crash during a slide loses them.
class DriftScorer : public Component {
 public:
  float minSpeed = 6.f;          // m/s below which nothing counts as a slide
  float minSlipAngle = 12.f;     // degrees between heading and travel
  float maxSlipAngle = 100.f;    // beyond this the car is spinning, not drifting
  float pointsPerSecond = 50.f;  // at 1 m/s and 1 radian of slip
  // Seconds the car may straighten up before the slide is over and banked.
  float graceTime = 0.6f;
  // A loss of this much speed (m/s) within one physics step is a crash.
  float crashSpeedLoss = 6.f;

  // Points of the slide under way, not yet banked.
  float currentPoints() const { return current_; }
  bool drifting() const { return drifting_; }
  // Banks the slide under way (also when the race ends mid-slide).
  void Bank();

  void Start() override;
  void FixedUpdate() override;
  void Reflect(Reflector& r) override;

 private:
  Rigidbody* body_ = nullptr;
  RacerStats* stats_ = nullptr;
  float current_ = 0;
  float sinceSlide_ = 0;
  float lastSpeed_ = 0;
  bool drifting_ = false;
};

}  // namespace gl
