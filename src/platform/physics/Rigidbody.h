#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

class btRigidBody;

namespace gl {

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// A body moved by physics, or held by the game when kinematic. Its colliders sit on the same
// object or on descendants. The object's transform follows the body after each fixed step; a
// transform moved by the game is taken over before the next step (a teleport).
class Rigidbody : public Component {
 public:
  float mass = 1.f;  // kilograms
  float drag = 0.f;  // linear damping per second
  float angularDrag = 0.05f;
  bool useGravity = true;
  // Can change any frame; a held body follows its transform and is not pushed by others.
  bool isKinematic = false;
  glm::vec3 centerOfMass{0.f};  // local to the object

  glm::vec3 velocity() const;
  void setVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const;  // radians per second, world axes
  void setAngularVelocity(const glm::vec3& w);
  void AddForce(const glm::vec3& f, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& t, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const glm::vec3& f, const glm::vec3& worldPoint);
  // Velocity of the body at a world point.
  glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;
  void SetKinematic(bool on) { isKinematic = on; }

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

  // Physics side.
  btRigidBody* body() const { return body_; }
  void* physicsEntry = nullptr;

 private:
  friend class PhysicsWorld;
  btRigidBody* body_ = nullptr;
  // Velocities set before the body exists are applied when it is made.
  glm::vec3 pendingVelocity_{0.f}, pendingAngular_{0.f};
};

}  // namespace gl

GL_ENUM_NAMES(gl::ForceMode, "Force", "Impulse", "VelocityChange", "Acceleration")
