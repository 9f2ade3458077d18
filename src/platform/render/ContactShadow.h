#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace gl {

// A soft dark patch on the ground under an object (a car), darkest in the middle: what the sky
// cannot reach there. It sits the object on the ground at every quality level, the sun's
// shadow map or none. The patch lies in the object's own XZ plane at the object's position, so
// its object is placed where the wheels meet the ground and turns and tilts with the body.
class ContactShadow : public Component {
 public:
  float width = 2.2f;      // metres across (x)
  float length = 4.4f;     // metres along (z)
  float strength = 0.55f;  // how dark the middle is: 0 not at all, 1 black

  void Reflect(Reflector& r) override {
    r.Field("width", width);
    r.Field("length", length);
    r.Field("strength", strength);
  }
};

}  // namespace gl
