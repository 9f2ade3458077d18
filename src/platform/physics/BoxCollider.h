/*
 * Holds a box's full extents; MakeShape scales and halves them into a Bullet box.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace gl {

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.f};  // full extents, metres
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) override;
  void Reflect(Reflector& r) override;
};

}  // namespace gl
