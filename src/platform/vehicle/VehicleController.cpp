#include "platform/vehicle/VehicleController.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/vehicle/SurfaceFeel.h"

namespace gl {
namespace {
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
}  // namespace

// Wheel rays see what the chassis collides with, never the chassis itself nor trigger volumes,
// and remember the surface each wheel stands on. The four rays of a step share one search of
// the broadphase for the box around them all, and the chassis's collision mask.
struct VehicleController::Raycaster : btVehicleRaycaster {
  VehicleController* owner = nullptr;
  PhysicsWorld::Nearby near;
  int mask = ~0;  // what the chassis collides with, as of this step

  void GatherAroundWheels(PhysicsWorld& w) {
    int layer = w.BodyLayer(owner->rb_);
    mask = layer < 0 ? ~0 : w.Mask(layer);
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < owner->vehicle_->getNumWheels(); ++i) {
      const btWheelInfo& wi = owner->vehicle_->getWheelInfo(i);
      const btVector3& a = wi.m_raycastInfo.m_hardPointWS;
      btVector3 b = a + wi.m_raycastInfo.m_wheelDirectionWS *
                            (wi.getSuspensionRestLength() + wi.m_wheelsRadius);
      lo = glm::min(lo, glm::min(ToGlm(a), ToGlm(b)));
      hi = glm::max(hi, glm::max(ToGlm(a), ToGlm(b)));
    }
    // A margin for rounding between these ends and the ones each ray is cast with.
    w.GatherNearby(lo - glm::vec3(0.05f), hi + glm::vec3(0.05f), &near);
  }

  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& out) override {
    PhysicsWorld& w = PhysicsWorld::Get();
    if (near.step != w.stepCount()) GatherAroundWheels(w);
    glm::vec3 a = ToGlm(from), d = ToGlm(to - from);
    float len = glm::length(d);
    RaycastHit hit;
    if (!w.Raycast(a, d, len, mask, false, owner->chassis_, &hit, &near)) return nullptr;
    out.m_hitPointInWorld = btVector3(hit.point.x, hit.point.y, hit.point.z);
    out.m_hitNormalInWorld = btVector3(hit.normal.x, hit.normal.y, hit.normal.z);
    out.m_distFraction = hit.distance / len;
    // Wheels are cast in order; match by the ray's start to be independent of it.
    int best = 0;
    float bestD = 1e30f;
    for (int i = 0; i < owner->vehicle_->getNumWheels(); ++i) {
      float dd = (owner->vehicle_->getWheelInfo(i).m_raycastInfo.m_hardPointWS - from).length2();
      if (dd < bestD) {
        bestD = dd;
        best = i;
      }
    }
    owner->surfaces_[best & 3] = hit.surface;
    return owner->chassis_;
  }
};

VehicleController::VehicleController() = default;
VehicleController::~VehicleController() { Teardown(); }

void VehicleController::Teardown() {
  if (vehicle_ && Engine::Current())
    PhysicsWorld::Get().dynamicsWorld()->removeAction(vehicle_.get());
  vehicle_.reset();
  raycaster_.reset();
  chassis_ = nullptr;
}

void VehicleController::OnDisable() { Teardown(); }

void VehicleController::Build() {
  Teardown();
  if (!rb_) rb_ = gameObject()->GetComponent<Rigidbody>();
  if (!rb_) {
    Log::Error("VehicleController on " + gameObject()->path() + " needs a Rigidbody on its object");
    setEnabled(false);
    return;
  }
  chassis_ = rb_->body();
  if (!chassis_) return;
  raycaster_ = std::make_unique<Raycaster>();
  raycaster_->owner = this;
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = suspensionStiffness;
  tuning.m_suspensionDamping = suspensionDamping;
  tuning.m_suspensionCompression = suspensionCompression;
  tuning.m_frictionSlip = grip;
  tuning.m_maxSuspensionTravelCm = suspensionRest * 100.f;
  tuning.m_maxSuspensionForce = 1e7f;
  vehicle_ = std::make_unique<btRaycastVehicle>(tuning, chassis_, raycaster_.get());
  vehicle_->setCoordinateSystem(0, 1, 2);
  glm::vec3 com = rb_->centerOfMass;
  btVector3 down(0, -1, 0), axle(-1, 0, 0);
  const float xs[4] = {-halfTrack, halfTrack, -halfTrack, halfTrack};
  const float zs[4] = {frontAxle, frontAxle, rearAxle, rearAxle};
  for (int i = 0; i < 4; ++i) {
    btVector3 cp(xs[i] - com.x, wheelHeight - com.y, zs[i] - com.z);
    btWheelInfo& wi =
        vehicle_->addWheel(cp, down, axle, suspensionRest, wheelRadius, tuning, i < 2);
    wi.m_rollInfluence = rollInfluence;
  }
  PhysicsWorld::Get().dynamicsWorld()->addAction(vehicle_.get());
}

void VehicleController::SetInputs(float steer, float throttle, float brake, bool handbrake) {
  steerIn_ = std::clamp(steer, -1.f, 1.f);
  throttleIn_ = std::clamp(throttle, 0.f, 1.f);
  brakeIn_ = std::clamp(brake, 0.f, 1.f);
  handbrakeIn_ = handbrake;
}

void VehicleController::FireNitro() {
  if (canControl) nitroLeft_ = nitroDuration;
}

void VehicleController::FixedUpdate() {
  if (!rb_) rb_ = gameObject()->GetComponent<Rigidbody>();
  if (!rb_ || rb_->body() != chassis_ || !vehicle_) Build();
  if (!vehicle_) return;
  float dt = Time::fixedDeltaTime();
  float steerIn = canControl ? steerIn_ : 0.f;
  float throttle = canControl ? throttleIn_ : 0.f;
  float brake = canControl ? brakeIn_ : 0.f;
  bool handbrake = canControl && handbrakeIn_;
  float v = speed();
  float av = std::abs(v);

  float t = std::clamp(av / std::max(maxSpeed, 0.1f), 0.f, 1.f);
  float lock = maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) * t;
  float step = steerSpeed * dt;
  steer_ += std::clamp(steerIn - steer_, -step, step);
  steerDegrees_ = steer_ * lock;
  float steerRad = glm::radians(steerDegrees_);
  vehicle_->setSteeringValue(steerRad, 0);
  vehicle_->setSteeringValue(steerRad, 1);

  // What the ground under the wheels allows: each wheel's own surface, and their mean for the
  // car as a whole (the pull and the drag act on the body).
  std::array<SurfaceFeel, 4> feel;
  SurfaceFeel mean{0, 0, 0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    feel[i] = FeelOf(surfaces_[i], dirtGrip, snowGrip);
    mean.traction += feel[i].traction / 4;
    mean.braking += feel[i].braking / 4;
    mean.rollingDrag += feel[i].rollingDrag / 4;
  }

  float drive = 0, brakeImpulse = 0;
  if (throttle > 0 && v > -1.f) {
    drive =
        throttle * engineForce * std::max(0.f, 1.f - (v > 0 ? v : 0.f) / std::max(maxSpeed, 0.1f));
  } else if (brake > 0 && v < 1.f) {
    drive = -brake * engineForce * 0.5f * std::max(0.f, 1.f - av / std::max(reverseSpeed, 0.1f));
  }
  drive *= mean.traction;
  if (brake > 0 && v >= 1.f) brakeImpulse = brake * brakeForce * dt / 4.f;
  if (throttle > 0 && v <= -1.f) brakeImpulse = throttle * brakeForce * dt / 4.f;
  // Engine braking so a car left alone rolls to a stop.
  if (drive == 0 && brakeImpulse == 0) brakeImpulse = 0.03f * brakeForce * dt / 4.f;
  // The handbrake locks the rear only for a moment: enough to break the tail loose, not to
  // scrub off the speed the slide is carried on.
  handbrakeHeld_ = handbrake ? handbrakeHeld_ + dt : 0.f;
  bool rearLocked = handbrake && handbrakeHeld_ <= handbrakeLockTime;
  for (int i = 0; i < 4; ++i) {
    bool rear = i >= 2;
    vehicle_->applyEngineForce(rear ? drive * 0.5f : 0.f, i);
    // Brakes biased to the front, as on a road car: locking the rear first would spin it.
    float b = brakeImpulse * feel[i].braking * (rear ? 0.7f : 1.3f);
    if (rearLocked && rear) b = std::max(b, handbrakeForce * dt / 2.f);
    vehicle_->setBrake(b, i);
    float g = grip * feel[i].cornering * (rear ? feel[i].rearCornering : 1.f);
    if (rear && handbrake) g *= handbrakeGrip;
    vehicle_->getWheelInfo(i).m_frictionSlip = g;
  }
  // Soft and rough ground holds the car back whatever it does.
  if (int n = wheelsGrounded(); n > 0 && av > 0.1f) {
    glm::vec3 vel = rb_->velocity();
    vel.y = 0;
    if (glm::length(vel) > 0.1f)
      rb_->AddForce(-glm::normalize(vel) * rb_->mass * mean.rollingDrag * std::min(1.f, av) *
                    (float(n) / 4.f));
  }

  glm::vec3 fwd = forwardDirection();
  if (nitroLeft_ > 0) {
    nitroLeft_ -= dt;
    if (wheelsGrounded() > 0) rb_->AddForce(fwd * nitroForce);
    if (GameObject* g = nitroGroup.get())
      for (auto& ch : g->children())
        if (auto* e = ch->GetComponent<ParticleEmitter>(); e && ch->activeInHierarchy()) e->Emit(1);
  }
  if (wheelsGrounded() > 0) rb_->AddForce(-transform().up() * downforce * v * v);
}

float VehicleController::speed() const {
  if (!rb_) return 0;
  return glm::dot(rb_->velocity(), forwardDirection());
}
glm::vec3 VehicleController::forwardDirection() const { return transform().forward(); }

float VehicleController::slipAngle() const {
  if (!rb_) return 0;
  glm::vec3 vel = rb_->velocity();
  vel.y = 0;
  glm::vec3 f = forwardDirection();
  f.y = 0;
  if (glm::length(vel) < 1.f || glm::length(f) < 1e-3f) return 0;
  vel = glm::normalize(vel);
  f = glm::normalize(f);
  float cross = f.z * vel.x - f.x * vel.z;  // positive: moving to the car's right
  return glm::degrees(std::atan2(cross, glm::dot(f, vel)));
}

float VehicleController::cornerGrip() const {
  // The axle that lets go first sets the limit: on a loose surface that is the rear.
  float front = 0, rear = 0;
  for (int i = 0; i < 4; ++i) {
    SurfaceFeel f = FeelOf(surfaces_[i], dirtGrip, snowGrip);
    (i >= 2 ? rear : front) += f.cornering * (i >= 2 ? f.rearCornering : 1.f) / 2;
  }
  return grip * std::min(front, rear) * kGripToAccel;
}

float VehicleController::brakeDecel() const {
  float mass = rb_ ? std::max(rb_->mass, 1.f) : 1000.f;
  float sum = 0;
  for (int i = 0; i < 4; ++i) sum += FeelOf(surfaces_[i], dirtGrip, snowGrip).braking;
  // The tyres hold no more braking than their grip, whatever the brakes could do.
  return std::min(brakeForce / mass * sum / 4.f, cornerGrip() * 1.3f);
}

int VehicleController::wheelsGrounded() const {
  if (!vehicle_) return 0;
  int n = 0;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i)
    n += vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact;
  return n;
}

VehicleController::WheelContact VehicleController::wheelContact(int i) const {
  WheelContact c;
  if (!vehicle_ || !chassis_ || i < 0 || i >= vehicle_->getNumWheels()) return c;
  const btWheelInfo& w = vehicle_->getWheelInfo(i);
  if (!w.m_raycastInfo.m_isInContact) return c;
  c.grounded = true;
  c.point = ToGlm(w.m_raycastInfo.m_contactPointWS);
  c.normal = ToGlm(w.m_raycastInfo.m_contactNormalWS);
  btVector3 v = chassis_->getVelocityInLocalPoint(w.m_raycastInfo.m_contactPointWS -
                                                  chassis_->getCenterOfMassPosition());
  c.slide = std::fabs(v.dot(w.m_raycastInfo.m_wheelAxleWS));
  c.skid = std::clamp(1.f - float(w.m_skidInfo), 0.f, 1.f);
  c.surface = surfaces_[size_t(i & 3)];
  return c;
}

float VehicleController::wheelGroundHeight(int i) const {
  if (!vehicle_ || i < 0 || i >= vehicle_->getNumWheels())
    return DriveControl::wheelGroundHeight(i);
  // The suspension runs straight down from the hard point; off the ground it hangs at rest.
  const btWheelInfo& w = vehicle_->getWheelInfo(i);
  return wheelHeight - w.m_raycastInfo.m_suspensionLength - w.m_wheelsRadius;
}

bool VehicleController::overturned() const { return transform().up().y < 0.3f; }

void VehicleController::Reflect(Reflector& r) {
  r.Field("canControl", canControl);
  r.Field("maxSpeed", maxSpeed);
  r.Field("engineForce", engineForce);
  r.Field("reverseSpeed", reverseSpeed);
  r.Field("brakeForce", brakeForce);
  r.Field("handbrakeForce", handbrakeForce);
  r.Field("maxSteerAngle", maxSteerAngle);
  r.Field("highSpeedSteerAngle", highSpeedSteerAngle);
  r.Field("steerSpeed", steerSpeed);
  r.Field("grip", grip);
  r.Field("dirtGrip", dirtGrip);
  r.Field("snowGrip", snowGrip);
  r.Field("handbrakeGrip", handbrakeGrip);
  r.Field("handbrakeLockTime", handbrakeLockTime);
  r.Field("nitroForce", nitroForce);
  r.Field("nitroDuration", nitroDuration);
  r.Field("nitroGroup", nitroGroup);
  r.Field("downforce", downforce);
  r.Field("halfTrack", halfTrack);
  r.Field("frontAxle", frontAxle);
  r.Field("rearAxle", rearAxle);
  r.Field("wheelHeight", wheelHeight);
  r.Field("wheelRadius", wheelRadius);
  r.Field("suspensionRest", suspensionRest);
  r.Field("suspensionStiffness", suspensionStiffness);
  r.Field("suspensionDamping", suspensionDamping);
  r.Field("suspensionCompression", suspensionCompression);
  r.Field("rollInfluence", rollInfluence);
  r.Method("FireNitro", &VehicleController::FireNitro);
}

}  // namespace gl
