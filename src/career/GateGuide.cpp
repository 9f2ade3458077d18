#include "career/GateGuide.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "career/GameManager.h"
#include "career/Level_Complete_Collider.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace {
// Further than this between two frames (m) the car was put somewhere else (a respawn), and
// the line between the two places passes no gate.
constexpr float kTeleport = 10.f;
}  // namespace

void GateGuide::Gather() {
  gathered_ = true;
  gl::GameObject* root = course.get();
  if (!root && GameManager::instance)
    if (Level_Data* level = GameManager::instance->currentLevel()) root = level->LevelObject.get();
  if (!root) {
    gl::Log::Warning("GateGuide on " + gameObject()->path() + ": no course to follow");
    if (marker) marker->SetActive(false);
    return;
  }
  for (LevelGate* gate : root->GetComponentsInChildren<LevelGate>()) gates_.emplace_back(gate);
  if (auto* line = root->GetComponentInChildren<Level_Complete_Collider>()) {
    gl::Transform* arch = line->transform().parent();
    finish_ = arch ? arch->gameObject() : line->gameObject();
  }
  ShowCount();
}

void GateGuide::Update() {
  if (!gathered_) Gather();
  if (!car_) {
    car_ = gl::GameObject::FindWithTag("Player");
    hasLast_ = false;
  }
  if (car_) {
    glm::vec3 now = car_->transform().position();
    if (hasLast_ && glm::length(now - last_) < kTeleport) Pass(last_, now);
    last_ = now;
    hasLast_ = true;
  }
  ShowTheWay();
}

void GateGuide::Pass(const glm::vec3& from, const glm::vec3& to) {
  for (int g = next_; g < total(); ++g) {
    LevelGate* gate = gates_[size_t(g)].get();
    if (!gate) continue;
    glm::vec3 a = gate->transform().InverseTransformPoint(from);
    glm::vec3 b = gate->transform().InverseTransformPoint(to);
    // Forward over the gate's line only: backing through a gate passes nothing.
    if (!(a.z < 0 && b.z >= 0)) continue;
    float across = a.x + (b.x - a.x) * (-a.z / (b.z - a.z));
    if (std::abs(across) > reach) continue;
    // Reaching a later gate leaves every gate before it behind, driven round or cut off.
    for (int k = next_; k < g; ++k)
      if (LevelGate* skipped = gates_[size_t(k)].get()) Missed(*skipped);
    if (std::abs(across) <= gate->halfWidth) {
      gate->SetState(LevelGate::State::Cleared);
      ++cleared_;
    } else {
      Missed(*gate);
    }
    next_ = g + 1;
    ShowCount();
    return;
  }
}

void GateGuide::Missed(LevelGate& gate) {
  gate.SetState(LevelGate::State::Missed);
  gl::Log::Info("GateGuide: " + gate.gameObject()->name + " passed by");
  if (missedNotice) StartCoroutine(ShowMissed());
}

gl::Routine GateGuide::ShowMissed() {
  int mine = ++notices_;
  if (gateCaption) gateCaption->SetActive(false);
  missedNotice->SetActive(true);
  co_await gl::WaitForSeconds{noticeSeconds};
  if (mine != notices_) co_return;
  if (missedNotice) missedNotice->SetActive(false);
  if (gateCaption) gateCaption->SetActive(true);
}

void GateGuide::ShowTheWay() {
  gl::GameObject* target = nullptr;
  float height = markerHeight;
  for (int g = next_; g < total() && !target; ++g)
    if (LevelGate* gate = gates_[size_t(g)].get()) target = gate->gameObject();
  if (!target) {
    target = finish_.get();
    height = finishMarkerHeight;
  }
  PointArrow(target);
  if (!target) {
    if (marker && marker->activeSelf()) marker->SetActive(false);
    return;
  }
  if (!marker) return;
  if (!marker->activeSelf()) marker->SetActive(true);
  // A slow bob draws the eye; unscaled, so it still moves on the pause panel's slowed time.
  bob_ = std::fmod(bob_ + float(gl::Time::unscaledDeltaTime()) * 3.f, 6.2831853f);
  glm::vec3 at = target->transform().position() + glm::vec3(0, height + 0.4f * std::sin(bob_), 0);
  gl::Transform& t = marker->transform();
  t.setPosition(at);
  // Turned about the vertical to face the camera, so the marker reads the same from any side.
  if (gl::Camera* cam = gl::Camera::main()) {
    glm::vec3 to = cam->transform().position() - at;
    float yaw = std::atan2(to.x, to.z);
    t.setRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
  }
}

void GateGuide::PointArrow(gl::GameObject* target) {
  if (!arrow) return;
  bool show = false;
  if (target && car_) {
    gl::Transform& car = car_->transform();
    glm::vec3 to = target->transform().position() - car.position();
    glm::vec3 ahead = car.forward();
    // How far round (radians, + to the right) the car would have to turn to face the target.
    float off = std::remainder(std::atan2(to.x, to.z) - std::atan2(ahead.x, ahead.z), 6.2831853f);
    show = std::abs(glm::degrees(off)) > arrowAngle;
    if (show) {
      glm::vec3 at = car.position() + glm::vec3(0, arrowHeight, 0);
      float facing = 0;
      if (gl::Camera* cam = gl::Camera::main()) {
        glm::vec3 away = at - cam->transform().position();
        facing = std::atan2(away.x, away.z);
      }
      // Turned the way the camera looks, the arrow's up is the way ahead and its right the
      // camera's; rolled by the turn, it points it.
      arrow->transform().setPosition(at);
      arrow->transform().setRotation(glm::angleAxis(facing, glm::vec3(0, 1, 0)) *
                                     glm::angleAxis(-off, glm::vec3(0, 0, 1)));
    }
  }
  if (arrow->activeSelf() != show) arrow->SetActive(show);
}

void GateGuide::ShowCount() {
  if (gateCount) gateCount->setText(std::to_string(cleared_) + "/" + std::to_string(total()));
}

void GateGuide::Reflect(gl::Reflector& r) {
  r.Field("course", course);
  r.Field("marker", marker);
  r.Field("gateCount", gateCount);
  r.Field("gateCaption", gateCaption);
  r.Field("missedNotice", missedNotice);
  r.Field("noticeSeconds", noticeSeconds);
  r.Field("arrow", arrow);
  r.Field("arrowHeight", arrowHeight);
  r.Field("arrowAngle", arrowAngle);
  r.Field("markerHeight", markerHeight);
  r.Field("finishMarkerHeight", finishMarkerHeight);
  r.Field("reach", reach);
}
