#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace gl {

// On the player's car in a time trial, which has no countdown: when the car comes into play
// the race is already Racing (so it can be paused), the car is released and, when the race
// drives it to the start, steered there by the computer. The timed run begins as the car
// crosses the start line.
class TimeTrialStarter : public Component {
 public:
  // Raised once the timed run has begun.
  bool runStarted = false;

  void Start() override;
  void Update() override;
  void Reflect(Reflector& r) override;

 private:
  bool autoDrive_ = false;
};

}  // namespace gl
