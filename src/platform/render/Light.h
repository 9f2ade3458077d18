#pragma once
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace gl {

// The scene's sun: a directional light shining along its transform's forward axis. The first
// active one lights the scene.
class Light : public Component {
 public:
  enum class LightShadows { None, Hard, Soft };
  Color color{1.f, 0.96f, 0.88f, 1.f};
  float intensity = 1.f;
  LightShadows shadows = LightShadows::Soft;
  float shadowStrength = 0.6f;

  static Light* sun();
  void Reflect(Reflector& r) override;
};

}  // namespace gl

GL_ENUM_NAMES(gl::Light::LightShadows, "None", "Hard", "Soft")
