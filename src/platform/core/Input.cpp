/*
 * Turns the key, pointer and touch events the host feeds between frames into one steady picture
 * per frame. The setters record the fed state, BeginFrame folds it into the held, pressed and
 * released state, and the key and pointer queries read that, so it has to run after feeding and
 * before game code. The Input functions forward to the current engine's InputState.
 */
#include "platform/core/Input.h"

#include <algorithm>
#include <utility>

#include "platform/core/Engine.h"

namespace gl {

void InputState::SetKey(const std::string& key, bool down) {
  if (down) {
    lastDevice_ = IsPadKey(key) ? InputDevice::Pad : InputDevice::Keyboard;
    fed_.insert(key);
    wentDown_.insert(key);
  } else {
    fed_.erase(key);
    wentUp_.insert(key);
  }
}

void InputState::SetPointer(glm::vec2 pos, bool down) {
  fedPointer_ = pos;
  if (down && !fedPointerDown_) pointerWentDown_ = true;
  if (!down && fedPointerDown_) pointerWentUp_ = true;
  fedPointerDown_ = down;
}

void InputState::BeginFrame() {
  // A claim lasts one frame: what was claimed during the last frame is read in this one, and it
  // lapses unless ClaimForDriving is called again.
  drivingClaimed_ = drivingNow_;
  drivingNow_ = false;
  // The desktop's mouse is finger 0; only a finger on the glass counts as touching the screen.
  for (const Touch& t : touches_)
    if (t.fingerId != 0) {
      if (t.phase == TouchPhase::Began) lastDevice_ = InputDevice::Touch;
      touched_ = true;
    }
  pressed_.clear();
  released_.clear();
  // A tap that went down and up again between two frames is held for this one frame, so it
  // is pressed now and released in the next, as a longer press would be; a key let go and
  // pressed again between two frames is pressed again.
  std::set<std::string> now = fed_;
  now.insert(wentDown_.begin(), wentDown_.end());
  for (auto& k : now)
    if (!held_.count(k) || (wentDown_.count(k) && wentUp_.count(k))) pressed_.insert(k);
  // Compares with the last frame's held_, so it must come before the move below. A tapped P is in
  // now through wentDown_ and is pressed this frame, then is missing from fed_ and released the
  // next.
  for (auto& k : held_)
    if (!now.count(k)) released_.insert(k);
  held_ = std::move(now);
  wentDown_.clear();
  wentUp_.clear();

  bool wasDown = pointerDown_;
  pointerDown_ = fedPointerDown_ || pointerWentDown_;
  pointerPressed_ = pointerDown_ && (!wasDown || (pointerWentDown_ && pointerWentUp_));
  pointerReleased_ = wasDown && !pointerDown_;
  pointerWentDown_ = pointerWentUp_ = false;
  pointer_ = fedPointer_;
}

// held_ and pointerDown_ stay, so the next BeginFrame reports what was down as released.
void InputState::ClearAll() {
  fed_.clear();
  wentDown_.clear();
  wentUp_.clear();
  pointerWentDown_ = pointerWentUp_ = false;
  fedPointerDown_ = false;
  touches_.clear();
  axisExtra_.clear();
}

bool InputState::BackPressed() const {
  if (keyCapture_) return false;
  if (GetKeyDown(kBackKey)) return true;
  // GetKeyDown already hides a taken back key, but the pad buttons are looked up in pressed_
  // directly and need this test.
  if (backKeyTaken_) return false;
  return pressed_.count(pad::Back) > 0 || (!drivingClaimed_ && pressed_.count(pad::B) > 0);
}

// The overlay that holds the back key takes it here even while the game cannot see it.
bool InputState::TakeBackPress() {
  // Each erase is a statement of its own: joined in one || expression, the first hit would leave
  // the other presses for later readers.
  bool b = !drivingClaimed_ && pressed_.erase(pad::B) > 0;
  bool back = pressed_.erase(kBackKey) > 0;
  bool padBack = pressed_.erase(pad::Back) > 0;
  return back || padBack || b;
}

void InputState::RequestRumble(float low, float high, float seconds) {
  low = std::clamp(low, 0.f, 1.f);
  high = std::clamp(high, 0.f, 1.f);
  // Total strengths are compared: with 0.5 + 0.25 pending, 0.25 + 0.25 is dropped, while 0.5 + 0.5
  // replaces it, duration included.
  if (low + high < rumble_.low + rumble_.high) return;
  rumble_ = Rumble{low, high, std::max(0.f, seconds)};
}

InputState::Rumble InputState::TakeRumble() { return std::exchange(rumble_, Rumble{}); }

// Opposite actions cancel to 0, and the extra input is added before the clamp: SteerLeft held with
// an extra 0.25 gives -0.75.
float InputState::GetAxis(const std::string& axis) const {
  float v = 0;
  if (axis == "Horizontal") {
    if (bindings_.Held(*this, DriveAction::SteerLeft)) v -= 1;
    if (bindings_.Held(*this, DriveAction::SteerRight)) v += 1;
  } else if (axis == "Vertical") {
    if (bindings_.Held(*this, DriveAction::Brake)) v -= 1;
    if (bindings_.Held(*this, DriveAction::Throttle)) v += 1;
  }
  auto it = axisExtra_.find(axis);
  if (it != axisExtra_.end()) v += it->second;
  return std::clamp(v, -1.f, 1.f);
}

namespace {
InputState& In() { return Engine::Current()->input(); }
}  // namespace

bool Input::GetKey(const std::string& k) { return In().GetKey(k); }
bool Input::GetKeyDown(const std::string& k) { return In().GetKeyDown(k); }
bool Input::GetKeyUp(const std::string& k) { return In().GetKeyUp(k); }
bool Input::GetButton(const std::string& b) {
  return b == "Fire1" ? In().pointerDown() : In().GetKey(b);
}
bool Input::GetButtonDown(const std::string& b) {
  return b == "Fire1" ? In().pointerPressed() : In().GetKeyDown(b);
}
bool Input::GetButtonUp(const std::string& b) {
  return b == "Fire1" ? In().pointerReleased() : In().GetKeyUp(b);
}
float Input::GetAxis(const std::string& a) { return In().GetAxis(a); }
glm::vec2 Input::mousePosition() { return In().pointer(); }
int Input::touchCount() { return static_cast<int>(In().touches().size()); }
Touch Input::GetTouch(int i) {
  auto& t = In().touches();
  // An index out of range gives a default Touch, finger 0 in phase Began, so callers check
  // touchCount first.
  if (i < 0 || i >= static_cast<int>(t.size())) return {};
  return t[i];
}
glm::vec3 Input::acceleration() { return In().tilt(); }
bool Input::tiltAvailable() { return In().tiltAvailable(); }
bool Input::padConnected() { return In().padConnected(); }
bool Input::BackPressed() { return In().BackPressed(); }
InputDevice Input::lastDevice() { return In().lastDevice(); }
bool Input::touchScreen() { return In().touchScreen() || In().touched(); }
void Input::Rumble(float low, float high, float seconds) { In().RequestRumble(low, high, seconds); }

}  // namespace gl
