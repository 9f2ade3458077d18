#pragma once
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace gl {

// A coloured or sprite rectangle; the fill amount cuts it horizontally or radially.
class Image : public Component {
 public:
  enum class FillMethod { None, Horizontal, Vertical, Radial360 };
  AssetRef sprite;
  Color color = Color::White();
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1.f;
  // An edge drawn just inside the rectangle, so a dark control still shows where it is over
  // dark ground (and a light edge over snow is framed by the dark face within); none while the
  // colour is clear or the width (reference pixels) is 0.
  Color borderColor = Color::Clear();
  float borderWidth = 0;

  void Reflect(Reflector& r) override;
};

}  // namespace gl

GL_ENUM_NAMES(gl::Image::FillMethod, "None", "Horizontal", "Vertical", "Radial360")

namespace gl {
inline void Image::Reflect(Reflector& r) {
  r.Field("sprite", sprite);
  r.Field("color", color);
  r.Field("fillMethod", fillMethod);
  r.Field("fillAmount", fillAmount);
  r.Field("borderColor", borderColor);
  r.Field("borderWidth", borderWidth);
}
}  // namespace gl
