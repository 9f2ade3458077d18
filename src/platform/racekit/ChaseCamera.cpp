#include "platform/racekit/ChaseCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Prefs.h"
#include "platform/core/SettingsKeys.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace gl {

namespace {
// The far view, as a share of the set distance and height.
constexpr float kFarDistance = 1.6f, kFarHeight = 1.35f;
// The bumper view: metres ahead of and above the car's origin, and how far ahead it looks.
constexpr float kBumperAhead = 2.1f, kBumperHeight = 0.9f, kBumperLook = 20.f;
// m/s of speed lost within a frame that count as hitting something.
constexpr float kImpactSpeedLoss = 5.f;
}  // namespace

void ChaseCamera::Awake() {
  int stored = Prefs::GetInt(settingskeys::CameraView, 0);
  view_ = stored >= 0 && stored <= 2 ? static_cast<View>(stored) : View::ChaseNear;
}

void ChaseCamera::SetView(View v) {
  view_ = v;
  Prefs::SetInt(settingskeys::CameraView, static_cast<int>(v));
}

void ChaseCamera::OnEnable() {
  // Whatever the car did while another view was shown is no landing and no speed of this one.
  tracked_ = false;
  fall_ = speed_ = widen_ = dip_ = dipRate_ = flat_ = 0;
}

void ChaseCamera::LateUpdate() {
  InputState& in = Engine::Current()->input();
  if (in.bindings().Pressed(in, DriveAction::Camera))
    SetView(static_cast<View>((static_cast<int>(view_) + 1) % 3));
  float dt = Time::deltaTime();
  if (target && dt > 0) {
    glm::vec3 at = target->transform().position();
    glm::vec3 moved = at - last_;
    // A respawn or a cut to another car is a jump, not motion.
    if (!tracked_ || glm::length(moved) > 25.f) moved = glm::vec3(0);
    tracked_ = true;
    last_ = at;
    // A body's own velocity where it has one: what moved in a frame follows how many physics
    // steps the frame took, and a frame of one step after one of three reads as a landing.
    glm::vec3 v = moved / dt;
    if (auto* rb = target->GetComponent<Rigidbody>(); rb && !rb->isKinematic) v = rb->velocity();
    float fall = -v.y;
    float flat = glm::length(glm::vec2(v.x, v.z));
    // A car that loses this much speed within a frame has hit something: the pad shakes with it.
    if (float lost = flat_ - flat; lost > kImpactSpeedLoss) {
      float hard = std::clamp((lost - kImpactSpeedLoss) / 15.f, 0.f, 1.f);
      Input::Rumble(0.5f + 0.5f * hard, 0.6f + 0.4f * hard, 0.15f + 0.2f * hard);
    }
    flat_ = flat;
    // Speed over about a tenth of a second, so a bump or a frame's jitter does not pump the view.
    speed_ += (flat - speed_) * std::min(1.f, dt * 10.f);
    // A fall stopped short: the car has met the ground. The harder, the deeper the dip.
    // A stiff, well-damped spring brings the view back within half a second; kicked at this
    // rate it dips by the thump at its deepest.
    const float k = 140.f, c = 2.f * 0.7f * std::sqrt(k), kick = 25.8f;
    if (fall_ > 3.f && fall < fall_ * 0.4f) {
      dipRate_ += std::min(fall_ * landingThump, maxThump) * kick;
      // The pad in the player's hands feels the landing as the view does.
      float hard = std::clamp((fall_ - 3.f) / 9.f, 0.f, 1.f);
      Input::Rumble(0.3f + 0.6f * hard, 0.2f + 0.4f * hard, 0.12f + 0.15f * hard);
    }
    fall_ = fall;
    dipRate_ += (-k * dip_ - c * dipRate_) * dt;
    dip_ = std::clamp(dip_ + dipRate_ * dt, -maxThump * 0.3f, maxThump);
    float span = std::max(widenFullSpeed - widenFromSpeed, 0.1f);
    float want = speedWiden * std::clamp((speed_ - widenFromSpeed) / span, 0.f, 1.f);
    widen_ += (want - widen_) * std::min(1.f, dt * 3.f);
  }
  if (auto* cam = gameObject()->GetComponent<Camera>()) cam->fieldOfView = fieldOfView + widen_;
  if (!target) return;
  Transform& t = target->transform();
  glm::vec3 back = t.forward();
  back.y = 0;
  back = glm::length(back) > 1e-4f ? glm::normalize(back) : glm::vec3(0, 0, 1);
  if (view_ == View::Bumper) {
    // Rides with the car, pitch and roll included, so the road comes at the player as it does.
    glm::vec3 ahead = t.forward(), up = t.up();
    transform().setPosition(t.position() + ahead * kBumperAhead + up * kBumperHeight);
    transform().LookAt(t.position() + ahead * kBumperLook + up * kBumperHeight, up);
    return;
  }
  float far = view_ == View::ChaseFar ? 1.f : 0.f;
  float d = distance * (1 + far * (kFarDistance - 1)), h = height * (1 + far * (kFarHeight - 1));
  glm::vec3 pos = t.position() - back * d + glm::vec3(0, h - dip_, 0);
  transform().setPosition(pos);
  transform().LookAt(t.position() + glm::vec3(0, lookAtHeight - dip_ * 0.5f, 0));
}

void ChaseCamera::Reflect(Reflector& r) {
  r.Field("target", target);
  r.Field("distance", distance);
  r.Field("height", height);
  r.Field("lookAtHeight", lookAtHeight);
  r.Field("fieldOfView", fieldOfView);
  r.Field("speedWiden", speedWiden);
  r.Field("widenFromSpeed", widenFromSpeed);
  r.Field("widenFullSpeed", widenFullSpeed);
  r.Field("landingThump", landingThump);
  r.Field("maxThump", maxThump);
}

}  // namespace gl
