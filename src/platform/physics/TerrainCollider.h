#pragma once
#include <string>
#include <vector>

#include "platform/core/HeightField.h"
#include "platform/physics/Collider.h"

namespace gl {

// A height field laid out from the object's origin along +X and +Z. heights holds
// resolution x resolution samples, row by row along X, each scaled by size.y. The samples may
// come from a file instead (heightsAsset, {"heights": [...]} under assets/), read when the
// collider wakes; they then replace any heights given inline.
//
// A road may lie on the ground: the band roadWidth wide (m) round the centre line that
// roadSource's PathSource draws (a race path), which ray hits report as roadSurface; the rest of
// the ground is `surface`. The band is the one the road ribbon is drawn over, so a wheel feels
// the road exactly where the player sees it.
class TerrainCollider : public Collider, public HeightField {
 public:
  TerrainCollider();
  ~TerrainCollider() override;
  int resolution = 2;
  glm::vec3 size{100.f, 1.f, 100.f};
  AssetRef heightsAsset;
  std::vector<float> heights;
  Ref<GameObject> roadSource;
  float roadWidth = 0;
  SurfaceType roadSurface = SurfaceType::Road;
  bool roadClosed = true;

  void Awake() override;
  // Reads heightsAsset into heights once per asset path; false (and a logged line naming the
  // file) when it is missing or bad, leaving heights as they were.
  bool LoadHeightsAsset();

  // World height of the surface at a world point over the terrain (no rotation assumed).
  float SampleHeight(const glm::vec3& world) const override;
  int fieldResolution() const override { return resolution; }
  const std::vector<float>& fieldHeights() const override { return heights; }
  glm::vec3 fieldSize() const override { return size; }
  glm::vec3 fieldOrigin() const override;
  SurfaceType SurfaceAt(const glm::vec3& world) override;
  // Whether a world point lies over the road band (heights aside).
  bool OnRoad(const glm::vec3& world);
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) override;
  void Reflect(Reflector& r) override;

 private:
  std::string loadedAsset_;
  std::vector<float> samples_;  // the shape reads these in place
  std::unique_ptr<btCollisionShape> ownedShape_;
  float minH_ = 0, maxH_ = 0;

  // The road's centre line cut into cells of kRoadCell metres, each listing the segments that
  // pass within half a road width of it, so a ray hit tests a handful of segments, not all.
  void BuildRoad();
  bool roadBuilt_ = false;
  std::vector<glm::vec2> road_;  // centre line on the ground plane (x, z)
  std::vector<std::vector<int>> cells_;
  glm::vec2 cellOrigin_{0.f};
  int cellsX_ = 0, cellsZ_ = 0;
};

}  // namespace gl
