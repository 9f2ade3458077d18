#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace gl {

// Lines and filled dots drawn in a widget's rect, for the components that draw a figure of their
// own each frame (a map, a graph). Positions are in 0..1 of the rect, (0, 0) its bottom left;
// widths and radii are reference pixels, scaled with the canvas. The owner rewrites the lists;
// the drawing is not saved with the scene.
class LineDrawing : public Component {
 public:
  struct Stroke {
    std::vector<glm::vec2> points;
    bool closed = false;  // joins the last point back to the first
    float width = 2;
    Color color = Color::White();
  };
  struct Dot {
    glm::vec2 at{0};
    float radius = 4;
    Color color = Color::White();
    // A ring of this width (reference pixels) round the dot, in its own colour; none at 0.
    float rim = 0;
    Color rimColor = Color::Clear();
  };
  std::vector<Stroke> strokes;
  // Drawn over the strokes, in order.
  std::vector<Dot> dots;

  void Reflect(Reflector&) override {}
};

}  // namespace gl
