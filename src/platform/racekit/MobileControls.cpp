#include "platform/racekit/MobileControls.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Prefs.h"

namespace gl {

void MobileControls::Awake() {
  if (!Prefs::HasKey("MobileControlType")) Prefs::SetString("MobileControlType", "Touch");
  controlType = Prefs::GetString("MobileControlType");
  if (controlType != "Tilt" && controlType != "Touch") controlType = "Touch";
  if (touchGroup) touchGroup->SetActive(!tilt());
  if (tiltGroup) tiltGroup->SetActive(tilt());
}

void MobileControls::Update() {
  steer_ = throttle_ = brake_ = 0;
  for (int i = 0; i < Input::touchCount(); ++i) {
    Touch t = Input::GetTouch(i);
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    glm::vec2 at = t.position / screenSize;
    if (at.y > 0.4f) continue;  // the controls sit in the lower part of the screen
    if (at.x > 0.85f)
      throttle_ = 1;
    else if (at.x > 0.7f)
      brake_ = 1;
    else if (!tilt() && at.x < 0.12f)
      steer_ -= 1;
    else if (!tilt() && at.x < 0.24f)
      steer_ += 1;
  }
  if (tilt()) steer_ = Input::acceleration().x / std::max(tiltForFullLock, 0.05f);
  steer_ = std::clamp(steer_, -1.f, 1.f);
}

void MobileControls::Reflect(Reflector& r) {
  r.Field("touchGroup", touchGroup);
  r.Field("tiltGroup", tiltGroup);
  r.Field("screenSize", screenSize);
  r.Field("tiltForFullLock", tiltForFullLock);
  r.Field("controlType", controlType);
}

}  // namespace gl
