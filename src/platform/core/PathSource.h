#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace gl {

// A component that knows the line a road ribbon follows better than its bare children do
// (a race circuit's smoothed loop). A MeshFilter whose pathSource object has one builds its
// road along that line, so the renderer needs no knowledge of who draws the path.
class PathSource {
 public:
  virtual ~PathSource() = default;
  // The centre line in world space, in driving order; empty when there is none yet, and the
  // filter then joins the source's children straight.
  virtual std::vector<glm::vec3> RoadLine() = 0;
};

}  // namespace gl
