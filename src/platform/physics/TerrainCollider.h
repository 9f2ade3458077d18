#pragma once
#include <string>
#include <vector>

#include "platform/physics/Collider.h"

namespace gl {

// A height field laid out from the object's origin along +X and +Z. heights holds
// resolution x resolution samples, row by row along X, each scaled by size.y. The samples may
// come from a file instead (heightsAsset, {"heights": [...]} under assets/), read when the
// collider wakes; they then replace any heights given inline.
class TerrainCollider : public Collider {
 public:
  TerrainCollider();
  ~TerrainCollider() override;
  int resolution = 2;
  glm::vec3 size{100.f, 1.f, 100.f};
  AssetRef heightsAsset;
  std::vector<float> heights;

  void Awake() override;
  // Reads heightsAsset into heights once per asset path; false (and a logged line naming the
  // file) when it is missing or bad, leaving heights as they were.
  bool LoadHeightsAsset();

  // World height of the surface at a world point over the terrain (no rotation assumed).
  float SampleHeight(const glm::vec3& world) const;
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) override;
  void Reflect(Reflector& r) override;

 private:
  std::string loadedAsset_;
  std::vector<float> samples_;  // the shape reads these in place
  std::unique_ptr<btCollisionShape> ownedShape_;
  float minH_ = 0, maxH_ = 0;
};

}  // namespace gl
