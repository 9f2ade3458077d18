#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"
#include "platform/racekit/RacerStats.h"

namespace gl {

// A marker that hovers over a racer (the player's arrow, the opponents' dots).
class RacerMarker : public Component {
 public:
  Ref<RacerStats> racer;
  // World units above the racer's origin.
  float height = 3.f;
  // Turn with the racer, so an arrow points the way it drives.
  bool followRotation = false;

  void SetRacer(RacerStats* r);
  void LateUpdate() override;
  void Reflect(Reflector& r) override;
};

}  // namespace gl
