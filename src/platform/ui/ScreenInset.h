#pragma once
#include "platform/core/Component.h"

namespace gl {

// Marks a band along the top of the screen that something else owns while it shows (an
// advertising banner): a canvas marked clearOfTopInset lays out below the lowest such band,
// so the banner never covers its widgets. The band is the object's own laid-out rectangle.
class ScreenInset : public Component {
 public:
  void Reflect(Reflector&) override {}
};

}  // namespace gl
