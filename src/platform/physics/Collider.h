#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/core/StaticPart.h"

class btCollisionShape;

namespace gl {

class Rigidbody;
class PhysicsWorld;

// What a wheel feels under it; the vehicle controller picks its grip by this. Dirt and Snow are
// open ground; DirtRoad, SnowRoad and Gravel are the driven line of a track laid on that ground.
// Appended only: scene files store the names, and tuning tables index by the values.
enum class SurfaceType { Road, Dirt, Snow, DirtRoad, SnowRoad, Gravel };

// A solid shape or a trigger volume. On an object (or a descendant of one) with a Rigidbody it
// moves with that body; otherwise it is static scenery. The object's layer decides what it
// collides with.
class Collider : public Component, public StaticPart {
 public:
  bool isTrigger = false;
  glm::vec3 center{0.f};  // offset from the object's origin, in its local space
  SurfaceType surface = SurfaceType::Road;
  // Set at run time by what knows this scenery never moves (StaticBatch): the physics world
  // then places it once and stops checking its pose every step, which with hundreds of trees
  // would cost more than the cars themselves.
  bool fixedInPlace = false;
  // Scenery, unless the collider moves with a body.
  void MarkFixedInPlace() override;

  // The surface at a world point on this collider (a ray's hit); most colliders are one surface
  // throughout, a terrain may carry a road.
  virtual SurfaceType SurfaceAt(const glm::vec3& world);

  // The body this collider moves with; null for scenery.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

  // Physics side: a new shape in local units scaled by the object's world scale. Null when the
  // collider's data cannot make one (logged).
  virtual std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) = 0;
  // Set by the physics world.
  uint64_t physicsId = 0;
  void* physicsEntry = nullptr;
};

}  // namespace gl

GL_ENUM_NAMES(gl::SurfaceType, "Road", "Dirt", "Snow", "DirtRoad", "SnowRoad", "Gravel")
