#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace gl {

// A ground whose surface is a square grid of heights (a terrain collider). Physics collides
// with it and the renderer drapes roads and lays terrain meshes over it, so both read the same
// samples through this face and neither needs the other.
class HeightField {
 public:
  virtual ~HeightField() = default;
  // World height of the surface at a world point over the field (no rotation assumed).
  virtual float SampleHeight(const glm::vec3& world) const = 0;
  // Samples per side; the grid holds fieldResolution() squared of them when it is complete.
  virtual int fieldResolution() const = 0;
  // Row by row along X, each a fraction of fieldSize().y.
  virtual const std::vector<float>& fieldHeights() const = 0;
  // The extent in metres along X and Z, and the height in metres of a sample of 1.
  virtual glm::vec3 fieldSize() const = 0;
  // World point of the first sample at height 0.
  virtual glm::vec3 fieldOrigin() const = 0;
};

}  // namespace gl
