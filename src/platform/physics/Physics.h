#pragma once
#include <glm/glm.hpp>

#include "platform/core/Ray.h"
#include "platform/physics/Collider.h"

namespace gl {

class Rigidbody;

struct RaycastHit {
  glm::vec3 point{0.f};
  glm::vec3 normal{0.f, 1.f, 0.f};
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  // What the collider is made of at the hit point (a terrain's road or its open ground).
  SurfaceType surface = SurfaceType::Road;
};

// The game's face of the physics world of the running engine.
class Physics {
 public:
  // Every layer but "Ignore Raycast".
  static constexpr int kDefaultRaycastLayers = ~(1 << 2);

  // The nearest collider along the ray within maxDistance whose layer is in layerMask. Trigger
  // volumes are skipped unless hitTriggers is set.
  static bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance = 1e6f,
                      int layerMask = kDefaultRaycastLayers, bool hitTriggers = false);
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit,
                      float maxDistance = 1e6f, int layerMask = kDefaultRaycastLayers,
                      bool hitTriggers = false);
  // Whether a solid collider on a layer of layerMask lies within radius of center, or holds
  // it inside. Trigger volumes never count.
  static bool CheckSphere(const glm::vec3& center, float radius,
                          int layerMask = kDefaultRaycastLayers);

  // The collision matrix; starts from the "ignore" pairs of assets/layers.json.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  // The layers that objects on `layer` collide with.
  static int CollisionMask(int layer);

  static glm::vec3 gravity();
  static void setGravity(const glm::vec3& g);
};

}  // namespace gl
