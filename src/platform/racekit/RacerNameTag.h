#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"
#include "platform/racekit/OverheadIcon.h"
#include "platform/racekit/RacerStats.h"
#include "platform/ui/Text.h"

namespace gl {

// A floating label over a racer with its display name. The race gives it the racer, then
// initialises it, so the name shown is the one given after spawning, not the template's. On a
// screen canvas the label keeps its size on the screen, fades out near the camera and never
// covers the HUD.
class RacerNameTag : public Component {
 public:
  Ref<RacerStats> racer;
  // The label that shows the name; the first Text below the tag when not set.
  Ref<Text> label;
  // World units above the racer's origin.
  float height = 2.f;
  // Reference pixels between the point over the racer and the label's pivot, so the name
  // sits above the racer's marker.
  float screenLift = 0.f;
  // World units from the camera where the label is gone and where it is fully shown.
  float fadeNear = 6.f;
  float fadeFar = 12.f;

  void Initialise();
  void LateUpdate() override;
  void Reflect(Reflector& r) override;
  // The label's opacity this frame (0: hidden).
  float opacity() const { return opacity_; }

 private:
  OverheadIcon overhead_;
  float opacity_ = 1.f;
};

}  // namespace gl
