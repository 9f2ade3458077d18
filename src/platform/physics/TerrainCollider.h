#pragma once
#include <vector>

#include "platform/physics/Collider.h"

namespace gl {

// A height field laid out from the object's origin along +X and +Z. heights holds
// resolution x resolution samples, row by row along X, each scaled by size.y.
class TerrainCollider : public Collider {
 public:
  TerrainCollider();
  ~TerrainCollider() override;
  int resolution = 2;
  glm::vec3 size{100.f, 1.f, 100.f};
  std::vector<float> heights;

  // World height of the surface at a world point over the terrain (no rotation assumed).
  float SampleHeight(const glm::vec3& world) const;
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) override;
  void Reflect(Reflector& r) override;

 private:
  std::vector<float> samples_;  // the shape reads these in place
  std::unique_ptr<btCollisionShape> ownedShape_;
  float minH_ = 0, maxH_ = 0;
};

}  // namespace gl
