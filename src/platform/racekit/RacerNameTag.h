#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"
#include "platform/racekit/RacerStats.h"
#include "platform/ui/Text.h"

namespace gl {

// A floating label over a racer with its display name. The race gives it the racer, then
// initialises it, so the name shown is the one given after spawning, not the template's.
class RacerNameTag : public Component {
 public:
  Ref<RacerStats> racer;
  // The label that shows the name; the first Text below the tag when not set.
  Ref<Text> label;
  // World units above the racer's origin.
  float height = 2.f;

  void Initialise();
  void LateUpdate() override;
  void Reflect(Reflector& r) override;
};

}  // namespace gl
