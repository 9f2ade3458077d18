#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/LayoutAlignment.h"

namespace gl {

// Puts the active children with a RectTransform in equal cells, left to right and then top to
// bottom, inside the object's rect less the padding. Lengths are reference pixels; the cells
// replace the children's own sizes and anchors.
class GridLayout : public Component {
 public:
  glm::vec2 cellSize{160.f, 160.f};
  glm::vec2 spacing{8.f, 8.f};
  float padding = 0;
  // 0: as many as fit the width (at least one).
  int columns = 0;
  // Where the block of cells sits horizontally; with fewer children than columns the block is
  // only as wide as the cells it has, so a short single row still centres.
  LayoutAlignment childAlignment = LayoutAlignment::Center;

  void Reflect(Reflector& r) override {
    r.Field("cellSize", cellSize);
    r.Field("spacing", spacing);
    r.Field("padding", padding);
    r.Field("columns", columns);
    r.Field("childAlignment", childAlignment);
  }
};

}  // namespace gl
