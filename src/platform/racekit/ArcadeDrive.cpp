/*
 * Drives a vehicle as one rigid body held up by a spring along a single downward ray, with no
 * simulated wheels. SetInputs stores the controls, and the fixed step turns them into a new
 * velocity and spin written straight to the body. That step also keeps the ground it found, from
 * which wheelContact works out wheel positions. The bike changes some defaults and adds a lean;
 * the car keeps a static pointer to the one enabled last.
 */
#include "platform/racekit/ArcadeDrive.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racekit/BikeDrive.h"
#include "platform/racekit/CarDrive.h"
#include "platform/render/ParticleEmitter.h"

namespace gl {

// Looked up once and kept. Without a Rigidbody it logs an error and switches the component off.
Rigidbody* ArcadeDrive::body() {
  if (!rb_) {
    rb_ = gameObject()->GetComponent<Rigidbody>();
    if (!rb_) {
      Log::Error(typeName() + " on " + gameObject()->path() + " needs a Rigidbody on its object");
      setEnabled(false);
    }
  }
  return rb_;
}

void ArcadeDrive::SetInputs(float steer, float throttle, float brake, bool handbrake) {
  steer_ = std::clamp(steer, -1.f, 1.f);
  throttle_ = std::clamp(throttle, 0.f, 1.f);
  brake_ = std::clamp(brake, 0.f, 1.f);
  handbrake_ = handbrake;
}

void ArcadeDrive::FireNitro() {
  if (GameObject* g = nitroGroup.get())
    for (auto& ch : g->children())
      if (auto* e = ch->GetComponent<ParticleEmitter>()) e->Emit(1);
  // Firing again restarts the full duration rather than adding to it.
  if (canControl) nitroLeft_ = nitroDuration;
}

// Negative in reverse, and 0 until body() has found the Rigidbody.
float ArcadeDrive::speed() const {
  if (!rb_) return 0;
  return glm::dot(rb_->velocity(), forwardDirection());
}
glm::vec3 ArcadeDrive::forwardDirection() const { return transform().forward(); }

void ArcadeDrive::FixedUpdate() {
  Rigidbody* rb = body();
  if (!rb || rb->isKinematic || !rb->body()) return;
  float dt = Time::fixedDeltaTime();
  PhysicsWorld& w = PhysicsWorld::Get();
  int layer = w.BodyLayer(rb);
  int mask = layer < 0 ? ~0 : w.Mask(layer);
  Transform& t = transform();
  glm::vec3 up = t.up(), fwd = t.forward(), right = t.right();
  RaycastHit hit;
  float reach = rideHeight + 0.4f;
  grounded_ = w.Raycast(t.position(), -up, reach, mask, false,
                        reinterpret_cast<const btCollisionObject*>(rb->body()), &hit);
  glm::vec3 vel = rb->velocity();
  float steer = canControl ? steer_ : 0.f, throttle = canControl ? throttle_ : 0.f;
  float brake = canControl ? brake_ : 0.f;
  bool handbrake = canControl && handbrake_;
  // Counted before the ground test, so nitro also runs out in the air.
  if (nitroLeft_ > 0) nitroLeft_ -= dt;
  groundDistance_ = grounded_ ? hit.distance : reach;
  // In the air the velocity is left alone, and the last ground point, normal and surface stay
  // stored.
  if (!grounded_) return;
  groundPoint_ = hit.point;
  groundNormal_ = hit.normal;
  groundSurface_ = hit.surface;

  float compression = rideHeight - hit.distance;
  float vUp = glm::dot(vel, up);
  // Clamped at zero so the spring only pushes: in the extra 0.4 of reach, compression is negative
  // and would pull the body down.
  float lift = std::max(0.f, spring * compression - damper * vUp);
  vel += up * (lift * dt);

  float vf = glm::dot(vel, fwd), vr = glm::dot(vel, right);
  glm::vec3 rest = vel - fwd * vf - right * vr;
  if (throttle > 0 && vf > -0.5f) {
    float a = acceleration * throttle * (nitroLeft_ > 0 ? 1.f + nitroBoost / acceleration : 1.f);
    float top = maxSpeed * (nitroLeft_ > 0 ? 1.2f : 1.f);
    // A vehicle already over its top speed is held there, not cut back: with maxSpeed 28, nitro
    // allows 33.6, and full throttle keeps that after it ends.
    vf = std::min(vf + a * dt, std::max(vf, top));
  } else if (brake > 0) {
    // The brake stops forward motion first, then below 0.5 drives backwards at half the
    // acceleration.
    if (vf > 0.5f)
      vf = std::max(0.f, vf - brakeDecel * brake * dt);
    else
      vf = std::max(-reverseSpeed, vf - acceleration * 0.5f * brake * dt);
  } else {
    vf -= std::clamp(vf, -1.5f * dt, 1.5f * dt);
  }
  if (throttle > 0 && vf < -0.5f) vf = std::min(0.f, vf + brakeDecel * throttle * dt);
  // With grip 8 and a 0.02 s step, 16% of the sideways speed goes each step, or 4.8% on the
  // handbrake.
  vr *= std::max(0.f, 1.f - grip * (handbrake ? 0.3f : 1.f) * dt);
  rb->setVelocity(fwd * vf + right * vr + rest);

  // Stay upright on the ground (leaning for a bike) and turn at the steering rate.
  float lean = glm::radians(LeanAngle() * steer * std::clamp(std::abs(vf) / 10.f, 0.f, 1.f));
  glm::vec3 wantUp = glm::normalize(glm::angleAxis(-lean, fwd) * hit.normal);
  float sign = vf < -0.5f ? -1.f : 1.f;
  // Steering fades out below 4 m/s, so a standing vehicle cannot turn on the spot, and flips in
  // reverse.
  float yaw = glm::radians(turnRate) * steer * std::clamp(std::abs(vf) / 4.f, 0.f, 1.f) * sign;
  // The cross product is the axis that tips up towards wantUp, and shrinks as they align.
  rb->setAngularVelocity(glm::cross(up, wantUp) * 8.f + hit.normal * yaw);
}

DriveControl::WheelContact ArcadeDrive::wheelContact(int i) const {
  WheelContact c;
  int n = Wheels();
  if (!grounded_ || !rb_ || i < 0 || i >= n) return c;
  const Transform& t = transform();
  glm::vec3 side = n > 1 ? t.right() * (i == 0 ? -0.75f : 0.75f) : glm::vec3(0);
  glm::vec3 at = t.position() - t.forward() * 1.1f + side;
  // Onto the ground under the body.
  c.point = at - groundNormal_ * glm::dot(at - groundPoint_, groundNormal_);
  c.normal = groundNormal_;
  c.grounded = true;
  c.slide = std::fabs(glm::dot(rb_->velocity(), t.right()));
  c.surface = groundSurface_;
  return c;
}

void ArcadeDrive::Reflect(Reflector& r) {
  r.Field("canControl", canControl);
  r.Field("maxSpeed", maxSpeed);
  r.Field("acceleration", acceleration);
  r.Field("brakeDecel", brakeDecel);
  r.Field("reverseSpeed", reverseSpeed);
  r.Field("turnRate", turnRate);
  r.Field("steerLockAngle", steerLockAngle);
  r.Field("grip", grip);
  r.Field("rideHeight", rideHeight);
  r.Field("spring", spring);
  r.Field("damper", damper);
  r.Field("nitroBoost", nitroBoost);
  r.Field("nitroDuration", nitroDuration);
  r.Field("nitroGroup", nitroGroup);
  r.Method("FireNitro", &ArcadeDrive::FireNitro);
}

void CarDrive::OnEnable() { instance = this; }
void CarDrive::OnDisable() {
  // A newer car may have taken the pointer, which must then stay.
  if (instance == this) instance = nullptr;
}

BikeDrive::BikeDrive() {
  maxSpeed = 28.f;
  turnRate = 95.f;
  grip = 8.f;
}
// Degrees at full steer, reached from 10 m/s; at 5 m/s half of it.
float BikeDrive::LeanAngle() const { return maxLean; }
void BikeDrive::Reflect(Reflector& r) {
  ArcadeDrive::Reflect(r);
  r.Field("maxLean", maxLean);
}

}  // namespace gl
