#pragma once
#include <vector>

#include "platform/physics/Collider.h"

class btTriangleMesh;

namespace gl {

// A static triangle mesh (track walls, ramps). Only scenery: on a moving body it is ignored.
class MeshCollider : public Collider {
 public:
  MeshCollider();
  ~MeshCollider() override;
  std::vector<glm::vec3> vertices;
  std::vector<int> triangles;  // three vertex indices per triangle
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) override;
  void Reflect(Reflector& r) override;

 private:
  std::unique_ptr<btTriangleMesh> mesh_;
};

}  // namespace gl
