/*
 * Passes velocity, force and torque calls on to the component's Bullet body, which the world makes
 * lazily. Enabling registers the component; the calls then go through Live, which syncs the world
 * when the body is still missing. Without a body, velocities are kept in and read from the pending
 * fields, while forces and torques are dropped. Velocity setters and forces do nothing while
 * isKinematic is set.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsWorld.h"

namespace gl {
namespace {
btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
}  // namespace

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(this); }
void Rigidbody::OnDisable() { PhysicsWorld::Get().RemoveBody(this); }

// A body made this frame exists once the world has caught up.
static btRigidBody* Live(const Rigidbody* rb) {
  // With physicsEntry null the sync is skipped and the result is null, so callers must check it.
  if (!rb->body() && rb->physicsEntry) PhysicsWorld::Get().Sync();
  return rb->body();
}

glm::vec3 Rigidbody::velocity() const {
  btRigidBody* b = Live(this);
  return b ? ToGlm(b->getLinearVelocity()) : pendingVelocity_;
}
void Rigidbody::setVelocity(const glm::vec3& v) {
  if (btRigidBody* b = Live(this)) {
    if (!isKinematic) b->setLinearVelocity(ToBt(v));
  } else {
    pendingVelocity_ = v;
  }
}
glm::vec3 Rigidbody::angularVelocity() const {
  btRigidBody* b = Live(this);
  return b ? ToGlm(b->getAngularVelocity()) : pendingAngular_;
}
void Rigidbody::setAngularVelocity(const glm::vec3& w) {
  if (btRigidBody* b = Live(this)) {
    if (!isKinematic) b->setAngularVelocity(ToBt(w));
  } else {
    pendingAngular_ = w;
  }
}
void Rigidbody::AddForce(const glm::vec3& f, ForceMode mode) {
  btRigidBody* b = Live(this);
  if (!b || isKinematic) return;
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(ToBt(f)); break;
    // Multiplying by mass cancels Bullet's division by it: 3 m/s^2 on 1000 kg goes in as 3000 N.
    case ForceMode::Acceleration: b->applyCentralForce(ToBt(f * mass)); break;
    case ForceMode::Impulse: b->applyCentralImpulse(ToBt(f)); break;
    case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + ToBt(f)); break;
  }
}
void Rigidbody::AddTorque(const glm::vec3& t, ForceMode mode) {
  btRigidBody* b = Live(this);
  if (!b || isKinematic) return;
  switch (mode) {
    case ForceMode::Force: b->applyTorque(ToBt(t)); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(ToBt(t)); break;
    case ForceMode::Acceleration:
    case ForceMode::VelocityChange: {
      btVector3 dw = ToBt(t);
      // One fixed step's worth of change, added at once: 10 rad/s^2 over a 0.02 s step gives 0.2
      // rad/s.
      if (mode == ForceMode::Acceleration) dw *= btScalar(Time::fixedDeltaTime());
      b->setAngularVelocity(b->getAngularVelocity() + dw);
      break;
    }
  }
}
void Rigidbody::AddForceAtPosition(const glm::vec3& f, const glm::vec3& p) {
  btRigidBody* b = Live(this);
  if (!b || isKinematic) return;
  // Bullet wants the offset from the centre of mass in world axes, not a world point.
  b->applyForce(ToBt(f), ToBt(p) - b->getCenterOfMassPosition());
}
glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& p) const {
  btRigidBody* b = Live(this);
  if (!b) return pendingVelocity_;
  // Linear velocity plus the spin's share at that offset, which is also in world axes.
  return ToGlm(b->getVelocityInLocalPoint(ToBt(p) - b->getCenterOfMassPosition()));
}

void Rigidbody::Reflect(Reflector& r) {
  r.Field("mass", mass);
  r.Field("drag", drag);
  r.Field("angularDrag", angularDrag);
  r.Field("useGravity", useGravity);
  r.Field("isKinematic", isKinematic);
  r.Field("centerOfMass", centerOfMass);
}

}  // namespace gl
