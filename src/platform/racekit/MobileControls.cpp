#include "platform/racekit/MobileControls.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Prefs.h"
#include "platform/racekit/RacePrefKeys.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"

namespace gl {

void MobileControls::Awake() {
  if (!Prefs::HasKey(racekeys::MobileControlType))
    Prefs::SetString(racekeys::MobileControlType, "Touch");
  controlType = Prefs::GetString(racekeys::MobileControlType);
  // An unknown stored value acts as Touch but is not written back.
  if (controlType != "Tilt" && controlType != "Touch") controlType = "Touch";
  if (touchGroup) touchGroup->SetActive(!tilt());
  if (tiltGroup) tiltGroup->SetActive(tilt());
}

namespace {
// The shown group's control under a touch, by the control's name, or empty.
std::string ControlAt(const GameObject* group, glm::vec2 at, glm::ivec2 screen) {
  if (!group || !group->activeInHierarchy()) return {};
  for (const char* name : {"SteerLeft", "SteerRight", "Brake", "Gas"})
    for (auto& c : group->children())
      if (c->name == name)
        if (auto r = ScreenRectOf(c.get(), screen); r && r->Contains(at)) return name;
  return {};
}
}  // namespace

void MobileControls::Update() {
  steer_ = throttle_ = brake_ = 0;
  // The pedals and steering buttons belong to a touch screen: on a desktop they stay off the
  // screen (and a click where they would be drives nothing) until a finger touches it.
  bool shown = Input::touchScreen();
  for (GameObject* g : {touchGroup.get(), tiltGroup.get()})
    if (g) g->offScreen = !shown;
  if (!shown) {
    if (tilt())
      steer_ = std::clamp(Input::acceleration().x / std::max(tiltForFullLock, 0.05f), -1.f, 1.f);
    return;
  }
  GameObject* group = tilt() ? tiltGroup.get() : touchGroup.get();
  // Laid-out controls are pressed where they are drawn, whatever the window's size.
  bool drawn = group && group->activeInHierarchy() && ScreenRectOf(group, Camera::screenSize());
  for (int i = 0; i < Input::touchCount(); ++i) {
    Touch t = Input::GetTouch(i);
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    if (drawn) {
      std::string c = ControlAt(group, t.position, Camera::screenSize());
      if (c == "Gas") throttle_ = 1;
      if (c == "Brake") brake_ = 1;
      if (c == "SteerLeft" && !tilt()) steer_ -= 1;
      if (c == "SteerRight" && !tilt()) steer_ += 1;
      continue;
    }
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
