#pragma once
#include <array>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/render/GlUtil.h"
#include "platform/ui/FontFiles.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

typedef struct _TTF_Font TTF_Font;

namespace gl {

class GlRenderer;
class Image;
class LineDrawing;

// Draws the laid-out widget trees over the 3D view: rectangles, sprites, fills and text
// (SDL2_ttf with the game's two shipped faces, see FontFiles). Needs a current GL context.
class UiRenderer {
 public:
  // fontDir: where the shipped fonts are; empty for the build's own assets.
  explicit UiRenderer(GlRenderer& textures, const std::string& fontDir = "");
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  void Draw(const UiSystem& ui, glm::ivec2 screen);
  // White text (lines split at '\n') on a dark box whose text starts topLeft pixels from the
  // screen's top left corner, over whatever is drawn: the debug overlay.
  void DrawPanel(const std::string& text, int pixelSize, glm::vec2 topLeft, glm::ivec2 screen);
  // The keys' and pad's focus: a ring just outside the focused control, in the theme's colour.
  void DrawFocusFrame(const UiRect& r, float scale);
  bool hasFont() const { return !fontFiles_[0].empty(); }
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
  // A rectangle with rounded corners whose colour runs from `bottom` to `top`, as one fan.
  void RoundedRect(const UiRect& r, float radius, const Color& top, const Color& bottom,
                   GLuint tex = 0);
  // The band between a rounded rectangle's rim and the same rim `width` pixels inside it.
  void RoundedRing(const UiRect& r, float radius, float width, const Color& c);
  void Vertex(glm::vec2 p, const UiRect& uvRect, const Color& c);
  // Every vertex goes through here: it takes the easing panel's fade and rise.
  void Put(glm::vec2 p, glm::vec2 uv, const Color& c);
  // An icon glyph fitted to the rect, centred, in the colour.
  void DrawIcon(const std::string& glyph, const UiRect& r, const Color& c);
  void UseTexture(GLuint tex);
  // A selectable's tint eases towards its state's over a few frames rather than jumping.
  Color EasedTint(const Component* selectable, WidgetState state);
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
                 const Color& backingColor = Color::Clear(), int backingPadding = 0,
                 FontFace face = FontFace::Text);
  TTF_Font* Font(FontFace face, int pixelSize);
  // With a shadow offset, a soft dark copy lies `shadow` pixels down and right of the glyphs,
  // baked into the same texture so the label stays one quad to blend. With an outline, the
  // texture is instead the glyphs' rim mask, drawn in its own colour beneath the glyphs.
  // Wrapped lines of a centred label are each centred; every other label's lines start at its
  // left, so columns (the standings' numbers) stay lined up.
  TextTexture* TextFor(const std::string& text, int pixelSize, int wrapWidth, int shadow = 0,
                       int outline = 0, bool centreLines = false, FontFace face = FontFace::Text);

  GlRenderer& gl_;
  std::unique_ptr<GlProgram> program_;
  GLuint vao_ = 0, vbo_ = 0, white_ = 0;
  GLuint batchTex_ = 0;
  std::vector<float> batch_;
  glm::ivec2 screen_{1};
  std::array<std::string, FontFiles::kFaces> fontFiles_;  // by FontFace
  std::map<std::pair<FontFace, int>, TTF_Font*> fonts_;
  struct Eased {
    Color tint;
    int64_t lastUsed = 0;
  };
  std::map<const Component*, Eased> tints_;
  std::map<std::string, TextTexture> texts_;
  int64_t frame_ = 0;
  // The node being drawn lies in a panel easing in: its alpha is scaled by `fade_` and it is
  // drawn `rise_` screen pixels below its place.
  float fade_ = 1.f;
  float rise_ = 0.f;
  Color focusColor_;
};

}  // namespace gl
