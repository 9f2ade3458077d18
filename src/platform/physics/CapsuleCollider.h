#pragma once
#include "platform/physics/Collider.h"

namespace gl {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.f;  // end to end, caps included
  int direction = 1;   // axis: 0 x, 1 y, 2 z
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) override;
  void Reflect(Reflector& r) override;
};

}  // namespace gl
