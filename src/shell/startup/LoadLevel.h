#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

// A start-up hand-over: 6 seconds of game time after its scene starts it loads
// "AdsInitialization". Placed under a panel, its wait starts only once that panel is shown.
class LoadLevel : public gl::Component {
 public:
  void Start() override;

 private:
  gl::Routine WaitThenLoad();
};
