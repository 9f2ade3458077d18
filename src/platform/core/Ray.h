#pragma once
#include <glm/glm.hpp>

namespace gl {

// A half-line in world space: cameras make them from screen points, physics casts them.
struct Ray {
  glm::vec3 origin{0};
  glm::vec3 direction{0, 0, 1};
  glm::vec3 GetPoint(float d) const { return origin + direction * d; }
};

}  // namespace gl
