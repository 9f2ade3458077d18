#pragma once
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/render/GlUtil.h"
#include "platform/ui/UiSystem.h"

typedef struct _TTF_Font TTF_Font;

namespace gl {

class GlRenderer;
class Image;
class LineDrawing;
class Text;

// Draws the laid-out widget trees over the 3D view: rectangles, sprites, fills and text
// (SDL2_ttf with the DejaVu fonts found at run time). Needs a current GL context.
class UiRenderer {
 public:
  explicit UiRenderer(GlRenderer& textures);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  void Draw(const UiSystem& ui, glm::ivec2 screen);
  // White text (lines split at '\n') on a dark box whose text starts topLeft pixels from the
  // screen's top left corner, over whatever is drawn: the debug overlay.
  void DrawPanel(const std::string& text, int pixelSize, glm::vec2 topLeft, glm::ivec2 screen);
  bool hasFont() const { return !fontFile_.empty(); }
  // Where the DejaVu font lives on this machine; empty when it is not installed.
  static std::string FindFontFile();
  // Where a label's glyphs may lie in its box: inside the rim of their outline (clamped as drawn),
  // and 0.15 em in from the sides of a face the label is drawn on, so text never touches or
  // crosses the edge of its own backdrop.
  static UiRect GlyphBox(const UiRect& box, int pixelSize, int outline, bool onOwnFace);
  // A drop-down's option text: its pixel size on a row (the control or a row of its open list),
  // and where the chosen option's text lies on the control, clear of the arrow.
  static int OptionPixels(const UiRect& row);
  static UiRect OptionTextBox(const UiRect& control, float scale);
  // A label's outline in pixels as drawn: none without a visible colour, at most 12.
  static int OutlinePixels(float outlineWidth, const Color& outlineColor, float scale);

 private:
  struct TextTexture {
    GLuint id = 0;
    glm::ivec2 size{0};
    int shadow = 0;
    int outline = 0;  // a rim mask: the glyphs grown by this many pixels on every side
    int64_t lastUsed = 0;
  };
  void Rect(const UiRect& r, const Color& c, GLuint tex = 0, glm::vec2 uv0 = {0, 0},
            glm::vec2 uv1 = {1, 1});
  void Fan(glm::vec2 centre, const std::vector<glm::vec2>& rim, const UiRect& uvRect,
           const Color& c, GLuint tex);
  void Flush();
  // The GL state every UI draw starts from.
  void Begin(glm::ivec2 screen);
  // scale: reference pixels to screen pixels, for the border's width.
  void DrawImage(const Image& img, const UiRect& r, const Color& tint, float scale);
  void DrawLines(const LineDrawing& d, const UiRect& r, float scale);
  void Disc(glm::vec2 centre, float radius, const Color& c);
  void DrawLabel(const std::string& text, int pixelSize, const Color& c, int alignment,
                 const UiRect& r, bool wrap, const Color& outlineColor = Color::Clear(),
                 int outline = 0, bool onOwnFace = false,
                 const Color& backingColor = Color::Clear(), int backingPadding = 0);
  TTF_Font* Font(int pixelSize);
  // With a shadow offset, a soft dark copy lies `shadow` pixels down and right of the glyphs,
  // baked into the same texture so the label stays one quad to blend. With an outline, the
  // texture is instead the glyphs' rim mask, drawn in its own colour beneath the glyphs.
  // Wrapped lines of a centred label are each centred; every other label's lines start at its
  // left, so columns (the standings' numbers) stay lined up.
  TextTexture* TextFor(const std::string& text, int pixelSize, int wrapWidth, int shadow = 0,
                       int outline = 0, bool centreLines = false);

  GlRenderer& gl_;
  std::unique_ptr<GlProgram> program_;
  GLuint vao_ = 0, vbo_ = 0, white_ = 0;
  GLuint batchTex_ = 0;
  std::vector<float> batch_;
  glm::ivec2 screen_{1};
  std::string fontFile_;
  std::map<int, TTF_Font*> fonts_;
  std::map<std::string, TextTexture> texts_;
  int64_t frame_ = 0;
};

}  // namespace gl
