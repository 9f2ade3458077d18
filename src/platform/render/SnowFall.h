#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace gl {

// Snow falling round the camera: small soft flakes in a box that travels with the view, all
// drawn in one call and moved by the vertex shader, so they cost the CPU nothing a frame. Drawn
// from minQuality up; the cheap levels leave the sky clear.
class SnowFall : public Component {
 public:
  int flakes = 800;
  float area = 24;         // metres: the edge of the box of flakes round the camera
  float fallSpeed = 1.6f;  // metres a second
  float size = 0.06f;      // metres across a flake
  int minQuality = 3;      // High

  void Reflect(Reflector& r) override {
    r.Field("flakes", flakes);
    r.Field("area", area);
    r.Field("fallSpeed", fallSpeed);
    r.Field("size", size);
    r.Field("minQuality", minQuality);
  }
};

}  // namespace gl
