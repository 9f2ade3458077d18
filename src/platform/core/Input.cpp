#include "platform/core/Input.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace gl {

void InputState::SetKey(const std::string& key, bool down) {
  if (down)
    fed_.insert(key);
  else
    fed_.erase(key);
}

void InputState::SetPointer(glm::vec2 pos, bool down) {
  fedPointer_ = pos;
  fedPointerDown_ = down;
}

void InputState::BeginFrame() {
  pressed_.clear();
  released_.clear();
  for (auto& k : fed_)
    if (!held_.count(k)) pressed_.insert(k);
  for (auto& k : held_)
    if (!fed_.count(k)) released_.insert(k);
  held_ = fed_;
  pointerWasDown_ = pointerDown_;
  pointerDown_ = fedPointerDown_;
  pointer_ = fedPointer_;
}

void InputState::ClearAll() {
  fed_.clear();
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
bool Input::GetButton(const std::string& b) { return b == "Fire1" ? In().pointerDown() : In().GetKey(b); }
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

}  // namespace gl
