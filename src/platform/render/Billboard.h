#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Color.h"

namespace gl {

// A camera-facing square of particle light or dust, in world space.
struct Billboard {
  glm::vec3 position{0};
  float size = 1;  // world units, edge length
  Color color = Color::White();
  bool additive = false;  // fire and nitro glow; dust blends by alpha
};

// Anything that shows particles: the renderer asks every active component that implements
// this for its billboards each frame. A particle emitter implements it to be drawn.
class BillboardSource {
 public:
  virtual ~BillboardSource() = default;
  virtual void CollectBillboards(std::vector<Billboard>& out) const = 0;
};

}  // namespace gl
