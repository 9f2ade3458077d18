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
struct btBroadphaseProxy;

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

  // The objects whose bounds meet a box, gathered for several short rays cast in it during one
  // step (a vehicle's wheels): one broadphase search for the box instead of one per ray.
  struct Nearby {
    glm::vec3 lo{0.f}, hi{0.f};
    uint64_t step = ~uint64_t(0);                   // the step it was gathered in
    std::vector<const btBroadphaseProxy*> proxies;  // in the order a world ray test meets them
  };
  void GatherNearby(const glm::vec3& lo, const glm::vec3& hi, Nearby* out);
  // Counts fixed steps; a Nearby gathered in an earlier step is stale.
  uint64_t stepCount() const { return stepCount_; }

  // With `near` gathered this step around the ray, only its objects are tested, in the world
  // ray test's order, so the hit is the one a full test finds; a ray leaving the box, or a
  // stale set, falls back to the full test.
  bool Raycast(const glm::vec3& from, const glm::vec3& dir, float maxDistance, int layerMask,
               bool hitTriggers, const btCollisionObject* ignore, RaycastHit* hit,
               const Nearby* near = nullptr);

  bool CheckSphere(const glm::vec3& center, float radius, int layerMask);

  void SetIgnore(int a, int b, bool ignore);
  bool Ignores(int a, int b) const { return (masks_[a] & (1 << b)) == 0; }
  int Mask(int layer) const { return masks_[layer & 31]; }
  glm::vec3 gravity() const { return gravity_; }
  void setGravity(const glm::vec3& g);

  // For controllers that add their own Bullet actions (the raycast vehicle).
  btDiscreteDynamicsWorld* dynamicsWorld() const;
  // The object pairs whose bounds overlap, each visited by every step's collision pass.
  int pairCount() const;
  // The layer the body's colliders sit on (the first solid one), -1 when it has none.
  int BodyLayer(const Rigidbody* rb) const;
  Collider* ColliderOf(const btCollisionObject* obj, int childIndex) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  std::array<int, 32> masks_;
  uint64_t stepCount_ = 0;
  glm::vec3 gravity_{0.f, -9.81f, 0.f};
};

}  // namespace gl
