#pragma once
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/Physics.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;
class btRigidBody;
class btActionInterface;

namespace gl {

class Collider;
class Rigidbody;

// The Bullet world of one engine, stepped at the engine's fixed steps. Bodies and colliders
// register as they are enabled; the world is rebuilt lazily where that changed. Everything is
// kept in registration order so that runs replay exactly.
class PhysicsWorld : public Subsystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The world of the running engine, made on first use.
  static PhysicsWorld& Get();

  void FixedStep(double dt) override;

  void AddBody(Rigidbody* rb);
  void RemoveBody(Rigidbody* rb);
  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);

  // Brings shapes, layers and game-moved transforms up to date (done before each step and
  // before a query).
  void Sync();
  bool Raycast(const glm::vec3& from, const glm::vec3& dir, float maxDistance, int layerMask,
               bool hitTriggers, const btCollisionObject* ignore, RaycastHit* hit);

  void SetIgnore(int a, int b, bool ignore);
  bool Ignores(int a, int b) const { return (masks_[a] & (1 << b)) == 0; }
  int Mask(int layer) const { return masks_[layer & 31]; }
  glm::vec3 gravity() const { return gravity_; }
  void setGravity(const glm::vec3& g);

  // For controllers that add their own Bullet actions (the raycast vehicle).
  btDiscreteDynamicsWorld* dynamicsWorld() const;
  // The layer the body's colliders sit on (the first solid one), -1 when it has none.
  int BodyLayer(const Rigidbody* rb) const;
  Collider* ColliderOf(const btCollisionObject* obj, int childIndex) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  std::array<int, 32> masks_;
  glm::vec3 gravity_{0.f, -9.81f, 0.f};
};

}  // namespace gl
