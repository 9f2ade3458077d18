#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"
#include "platform/racekit/OverheadIcon.h"
#include "platform/racekit/RacerStats.h"

namespace gl {

class RectTransform;

// A marker that hovers over a racer (the player's arrow, the opponents' discs). On a screen
// canvas its icon keeps one size on the screen however far the racer is, fades out near the
// camera and never covers the HUD; without one the object itself hovers in the world.
class RacerMarker : public Component {
 public:
  Ref<RacerStats> racer;
  // World units above the racer's origin.
  float height = 3.f;
  // Turn with the racer, so a marker drawn in the world points the way it drives.
  bool followRotation = false;
  // The widget shown over the racer; the first RectTransform below the marker when not set.
  Ref<RectTransform> icon;
  // Reference pixels between the point over the racer and the icon's pivot.
  float screenLift = 0.f;
  // World units from the camera where the icon is gone and where it is fully shown.
  float fadeNear = 6.f;
  float fadeFar = 12.f;

  void SetRacer(RacerStats* r);
  void LateUpdate() override;
  void Reflect(Reflector& r) override;
  // The icon's opacity this frame (0: hidden).
  float opacity() const { return opacity_; }

 private:
  OverheadIcon overhead_;
  float opacity_ = 1.f;
};

}  // namespace gl
