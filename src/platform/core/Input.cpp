#include "platform/core/Input.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace gl {

void InputState::SetKey(const std::string& key, bool down) {
  if (down) {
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
  pressed_.clear();
  released_.clear();
  // A tap that went down and up again between two frames is held for this one frame, so it
  // is pressed now and released in the next, as a longer press would be; a key let go and
  // pressed again between two frames is pressed again.
  std::set<std::string> now = fed_;
  now.insert(wentDown_.begin(), wentDown_.end());
  for (auto& k : now)
    if (!held_.count(k) || (wentDown_.count(k) && wentUp_.count(k))) pressed_.insert(k);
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

void InputState::ClearAll() {
  fed_.clear();
  wentDown_.clear();
  wentUp_.clear();
  pointerWentDown_ = pointerWentUp_ = false;
  fedPointerDown_ = false;
  touches_.clear();
  axisExtra_.clear();
}

float InputState::GetAxis(const std::string& axis) const {
  float v = 0;
  if (axis == "Horizontal") {
    if (GetKey("Left") || GetKey("A")) v -= 1;
    if (GetKey("Right") || GetKey("D")) v += 1;
  } else if (axis == "Vertical") {
    if (GetKey("Down") || GetKey("S")) v -= 1;
    if (GetKey("Up") || GetKey("W")) v += 1;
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
  if (i < 0 || i >= static_cast<int>(t.size())) return {};
  return t[i];
}
glm::vec3 Input::acceleration() { return In().tilt(); }
bool Input::tiltAvailable() { return In().tiltAvailable(); }
bool Input::padConnected() { return In().padConnected(); }

}  // namespace gl
