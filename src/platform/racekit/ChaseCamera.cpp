#include "platform/racekit/ChaseCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace gl {

void ChaseCamera::OnEnable() {
  // Whatever the car did while another view was shown is no landing and no speed of this one.
  tracked_ = false;
  fall_ = speed_ = widen_ = dip_ = dipRate_ = 0;
}

void ChaseCamera::LateUpdate() {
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
    // Speed over about a tenth of a second, so a bump or a frame's jitter does not pump the view.
    speed_ += (flat - speed_) * std::min(1.f, dt * 10.f);
    // A fall stopped short: the car has met the ground. The harder, the deeper the dip.
    // A stiff, well-damped spring brings the view back within half a second; kicked at this
    // rate it dips by the thump at its deepest.
    const float k = 140.f, c = 2.f * 0.7f * std::sqrt(k), kick = 25.8f;
    if (fall_ > 3.f && fall < fall_ * 0.4f)
      dipRate_ += std::min(fall_ * landingThump, maxThump) * kick;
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
  glm::vec3 pos = t.position() - back * distance + glm::vec3(0, height - dip_, 0);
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
