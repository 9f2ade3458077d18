#pragma once
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace gl {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// The faces the game ships: the display face for titles and big HUD numbers, the text face for
// everything else, and the icon face, whose glyphs are pictures (a gear, a lock, a coin) at
// code points the theme names.
enum class FontFace { Text, Display, Icon };

// A text label. Every change of its text is a `text` transcript event.
class Text : public Component {
 public:
  const std::string& text() const { return text_; }
  void setText(const std::string& t);
  Color color = Color::White();
  int fontSize = 24;
  FontFace font = FontFace::Text;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  // A rim round the glyphs so the label reads over bright scenery; none while the colour is
  // clear or the width (reference pixels) is 0. It replaces the drop shadow light text has.
  Color outlineColor = Color::Clear();
  float outlineWidth = 0;
  // A plate under the text, fitted to the lines drawn and grown by the padding (reference
  // pixels), so a label with no box of its own (a message, the standings) reads over any
  // scenery whatever its length; none while the colour is clear.
  Color backingColor = Color::Clear();
  float backingPadding = 0;

  void Reflect(Reflector& r) override;

 private:
  std::string text_;
};

}  // namespace gl

GL_ENUM_NAMES(gl::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft",
              "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight")
GL_ENUM_NAMES(gl::FontFace, "Text", "Display", "Icon")
