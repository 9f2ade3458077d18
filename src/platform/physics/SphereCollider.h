/*
 * A collider that adds a radius, 0.5 by default, and overrides shape making and reflection.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace gl {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) override;
  void Reflect(Reflector& r) override;
};

}  // namespace gl
