#pragma once
#include <string>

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
  // The panel look: corners rounded by this radius (reference pixels, clamped to half the short
  // side), a face that runs from `gradient` of the way to white at the top to as far towards
  // black at the bottom, and a copy in the shadow colour `shadowOffset` reference pixels below
  // and right of it. All off at 0 or clear; only an unfilled image draws them.
  float cornerRadius = 0;
  float gradient = 0;
  Color shadowColor = Color::Clear();
  float shadowOffset = 0;
  // A picture from the icon face (a lock, a coin), as its UTF-8 glyph: drawn in the colour and
  // fitted to the rect in place of the face, so code that shows and hides an image shows and
  // hides the icon. The theme names each icon's code point.
  std::string icon;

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
  r.Field("cornerRadius", cornerRadius);
  r.Field("gradient", gradient);
  r.Field("shadowColor", shadowColor);
  r.Field("shadowOffset", shadowOffset);
  r.Field("icon", icon);
}
}  // namespace gl
