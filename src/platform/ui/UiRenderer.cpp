#include "platform/ui/UiRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <glm/gtc/constants.hpp>
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/FontFiles.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LineDrawing.h"
#include "platform/ui/PanelTransition.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace gl {
namespace {

Color Tinted(Color c, WidgetState s) {
  float k = 1;
  switch (s) {
    case WidgetState::Normal:
      break;
    case WidgetState::Highlighted:
      k = 1.18f;  // a hovered or focused control lights up; a pressed one sinks
      break;
    case WidgetState::Pressed:
      k = 0.75f;
      break;
    case WidgetState::Disabled:
      return {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a * 0.5f};
  }
  return {c.r * k, c.g * k, c.b * k, c.a};
}

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Whole pixels of a clip rect, rounded as the rows that abut it are filled.
glm::ivec4 PixelBox(const UiRect& r) {
  // The size comes from the rounded edges: 10.4 to 20.6 becomes 10 to 21, 11 wide, where rounding
  // the width of 10.2 would give 10.
  glm::ivec2 lo(glm::round(r.min)), hi(glm::round(r.max));
  return {lo.x, lo.y, std::max(0, hi.x - lo.x), std::max(0, hi.y - lo.y)};
}

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// The rim of a rectangle with rounded corners, anticlockwise from the bottom right corner's
// lower end. Every rim of the same steps has as many points, so two rims pair up into a band.
std::vector<glm::vec2> RoundedRim(const UiRect& r, float radius, int steps) {
  radius = std::clamp(radius, 0.f, std::min(r.size().x, r.size().y) / 2);
  const glm::vec2 centres[4] = {{r.max.x - radius, r.min.y + radius},
                                {r.max.x - radius, r.max.y - radius},
                                {r.min.x + radius, r.max.y - radius},
                                {r.min.x + radius, r.min.y + radius}};
  std::vector<glm::vec2> rim;
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i <= steps; ++i) {
      float a = glm::half_pi<float>() * (c - 1 + float(i) / steps);
      rim.push_back(centres[c] + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
  rim.push_back(rim.front());
  return rim;
}

// Enough segments that a corner reads round at its size, few enough for a screen of panels.
int CornerSteps(float radius) { return radius <= 0 ? 1 : radius < 6 ? 3 : radius < 16 ? 5 : 8; }

}  // namespace

namespace {
// A colour of the screens' theme by name ("#rrggbb" or "#rrggbbaa"); the fallback, with a log
// line, when the theme or the colour is missing.
Color ThemeColor(const std::string& file, const std::string& name, Color fallback) {
  std::ifstream in(file);
  Json theme = in ? Json::parse(in, nullptr, false) : Json();
  const Json* c = theme.is_object() && theme.contains("colors") && theme["colors"].is_object() &&
                          theme["colors"].contains(name) && theme["colors"][name].is_string()
                      ? &theme["colors"][name]
                      : nullptr;
  std::string hex = c ? c->get<std::string>() : "";
  unsigned v[4] = {0, 0, 0, 255};
  int n = (hex.size() == 7 || hex.size() == 9) && hex[0] == '#' ? int(hex.size() - 1) / 2 : 0;
  for (int i = 0; i < n; ++i) {
    char* end = nullptr;
    std::string part = hex.substr(1 + 2 * i, 2);
    v[i] = unsigned(std::strtoul(part.c_str(), &end, 16));
    if (!end || *end) n = 0;
  }
  if (n < 3) {
    Log::Warning("UiRenderer: the theme " + file + " has no colour \"" + name +
                 "\"; a built-in one is used");
    return fallback;
  }
  return Color{v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, v[3] / 255.f};
}
}  // namespace

UiRenderer::UiRenderer(GlRenderer& r, const std::string& fontDir) : gl_(r) {
  program_ = gl_.shaders().Program("ui.vert", "ui.frag", {}, "UI");
  MakeFloatVertexArray(vao_, vbo_, {{0, 2}, {2, 2}, {3, 4}});
  glBindVertexArray(0);
  white_ = gl_.TextureFor(nullptr);
  if (!TTF_WasInit() && TTF_Init() != 0)
    Log::Error(std::string("SDL_ttf cannot start: ") + TTF_GetError());
  std::string fonts = fontDir.empty() ? FontFiles::DefaultDir() : fontDir;
  fontFiles_ = FontFiles::Resolve(fonts);
  focusColor_ = ThemeColor(fonts + "/../templates/ui/theme.json", "focusFrame",
                           Color{0.24f, 0.88f, 1.f, 1.f});
}

void UiRenderer::DrawFocusFrame(const UiRect& r, float scale) {
  Begin(screen_);
  float width = std::max(2.f, 4 * scale), gap = std::max(1.f, 3 * scale);
  float edge = std::max(1.f, 2 * scale);
  UiRect outer{r.min - glm::vec2(gap + width), r.max + glm::vec2(gap + width)};
  float radius = std::min(outer.size().x, outer.size().y) * 0.2f;
  // A dark rim on both sides keeps the ring apart from the light swatches and the bright sky it
  // may lie on, and from the yellow marks (a chosen finish, a ticked box) beside it.
  UiRect rim{outer.min - glm::vec2(edge), outer.max + glm::vec2(edge)};
  RoundedRing(rim, radius + edge, width + 2 * edge, Color{0, 0, 0, 0.7f});
  RoundedRing(outer, radius, width, focusColor_);
  Flush();
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

UiRenderer::~UiRenderer() {
  for (auto& [k, t] : texts_) glDeleteTextures(1, &t.id);
  // A font that failed to open is stored as null, so there may be nothing to close.
  for (auto& [s, f] : fonts_)
    if (f) TTF_CloseFont(f);
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
}

TTF_Font* UiRenderer::Font(FontFace face, int px) {
  px = std::clamp(px, 4, 400);
  auto it = fonts_.find({face, px});
  if (it != fonts_.end()) return it->second;
  const std::string& file = fontFiles_[static_cast<int>(face)];
  TTF_Font* f = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), px);
  if (!f && !file.empty()) Log::Error("Font " + file + " cannot be opened: " + TTF_GetError());
  fonts_[{face, px}] = f;
  return f;
}

UiRenderer::TextTexture* UiRenderer::TextFor(const std::string& text, int px, int wrap, int shadow,
                                             int outline, bool centreLines, FontFace face) {
  if (outline > 0) shadow = 0;
  if (wrap <= 0) centreLines = false;
  std::string key = std::to_string(static_cast<int>(face)) + ":" + std::to_string(px) + "|" +
                    std::to_string(wrap) + "|" + std::to_string(shadow) + "|" +
                    std::to_string(outline) + "|" + (centreLines ? "c" : "l") + "|" + text;
  auto it = texts_.find(key);
  if (it != texts_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  TTF_Font* f = Font(face, px);
  if (!f) return nullptr;
  SDL_Color white{255, 255, 255, 255};
  if (wrap > 0)
    TTF_SetFontWrappedAlign(f, centreLines ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_LEFT);
  SDL_Surface* s = wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, wrap)
                            : TTF_RenderUTF8_Blended(f, text.c_str(), white);
  if (!s) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(s);
  if (!rgba) return nullptr;
  auto inkAt = [&](int x, int y) {
    return static_cast<uint8_t*>(rgba->pixels)[static_cast<size_t>(y) * rgba->pitch + x * 4 + 3];
  };
  // Centred lines come back on a surface as wide as the wrap; cropped to their ink, the label
  // is placed (and a backing plate fitted) by the longest line, as an unwrapped one is.
  int inkLeft = 0, inkWidth = rgba->w;
  if (centreLines) {
    int lo = rgba->w, hi = -1;
    for (int y = 0; y < rgba->h; ++y)
      for (int x = 0; x < rgba->w; ++x)
        if (inkAt(x, y) > 0) lo = std::min(lo, x), hi = std::max(hi, x);
    if (hi >= lo) inkLeft = lo, inkWidth = hi - lo + 1;
  }
  // GL wants the bottom row first.
  const int w = inkWidth + shadow + 2 * outline, h = rgba->h + shadow + 2 * outline;
  std::vector<uint8_t> px8(static_cast<size_t>(w) * h * 4, 0);
  auto glyphAlpha = [&](int x, int y) -> int {  // top-down glyph coordinates
    if (x < 0 || y < 0 || x >= inkWidth || y >= rgba->h) return 0;
    return inkAt(x + inkLeft, y);
  };
  // The rim: each pixel takes the strongest glyph pixel within the outline's radius, fading
  // over the last pixel so the edge stays smooth.
  std::vector<std::pair<glm::ivec2, int>> disc;
  for (int dy = -outline; dy <= outline; ++dy)
    for (int dx = -outline; dx <= outline; ++dx) {
      float cover = std::clamp(outline + 0.5f - std::sqrt(float(dx * dx + dy * dy)), 0.f, 1.f);
      if (cover > 0) disc.push_back({{dx, dy}, static_cast<int>(cover * 255)});
    }
  for (int y = 0; y < h; ++y) {
    uint8_t* row = &px8[static_cast<size_t>(h - 1 - y) * w * 4];
    for (int x = 0; x < w; ++x) {
      uint8_t* p = row + x * 4;
      p[0] = p[1] = p[2] = 255;
      if (outline > 0) {
        int rim = 0;
        for (auto& [d, cover] : disc)
          rim = std::max(rim, glyphAlpha(x - outline + d.x, y - outline + d.y) * cover / 255);
        p[3] = static_cast<uint8_t>(rim);
        continue;
      }
      int a = glyphAlpha(x, y);
      // White glyphs over a black shadow at 55 %: tinting keeps the shadow black.
      int sa = shadow > 0 ? glyphAlpha(x - shadow, y - shadow) * 55 / 100 : 0;
      int outA = a + sa * (255 - a) / 255;
      uint8_t white = outA > 0 ? static_cast<uint8_t>(std::min(255, a * 255 / outA)) : 255;
      p[0] = p[1] = p[2] = white;
      p[3] = static_cast<uint8_t>(outA);
    }
  }
  TextTexture t;
  t.id = UploadTexture(w, h, px8.data(), false, false);
  t.size = {w, h};
  t.shadow = shadow;
  t.outline = outline;
  t.lastUsed = frame_;
  SDL_FreeSurface(rgba);
  return &(texts_[key] = t);
}

// Binds the texture here and not when shapes are added, since making a label texture in between
// may change the binding.
void UiRenderer::Flush() {
  if (batch_.empty()) return;
  glBindTexture(GL_TEXTURE_2D, batchTex_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, batch_.size() * sizeof(float), batch_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size() / 8));
  batch_.clear();
}

void UiRenderer::UseTexture(GLuint tex) {
  if (!tex) tex = white_;
  if (tex != batchTex_) {
    Flush();
    batchTex_ = tex;
  }
}

void UiRenderer::Put(glm::vec2 p, glm::vec2 uv, const Color& c) {
  batch_.insert(batch_.end(), {p.x, p.y - rise_, uv.x, uv.y, c.r, c.g, c.b, c.a * fade_});
}

void UiRenderer::Vertex(glm::vec2 p, const UiRect& r, const Color& c) {
  Put(p, (p - r.min) / glm::max(r.size(), glm::vec2(1e-3f)), c);
}

void UiRenderer::Rect(const UiRect& r, const Color& c, GLuint tex, glm::vec2 uv0, glm::vec2 uv1) {
  if (c.a <= 0) return;
  UseTexture(tex);
  glm::vec2 p[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
  glm::vec2 uv[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
  for (int i : {0, 1, 2, 0, 2, 3}) Put(p[i], uv[i], c);
}

void UiRenderer::Fan(glm::vec2 centre, const std::vector<glm::vec2>& rim, const UiRect& r,
                     const Color& c, GLuint tex) {
  if (rim.size() < 2 || c.a <= 0) return;
  if (!tex) tex = white_;
  if (tex != batchTex_) {
    Flush();
    batchTex_ = tex;
  }
  auto uv = [&](glm::vec2 p) { return (p - r.min) / glm::max(r.size(), glm::vec2(1e-3f)); };
  for (size_t i = 0; i + 1 < rim.size(); ++i)
    for (glm::vec2 p : {centre, rim[i], rim[i + 1]}) Put(p, uv(p), c);
}

void UiRenderer::RoundedRect(const UiRect& r, float radius, const Color& top, const Color& bottom,
                             GLuint tex) {
  if ((top.a <= 0 && bottom.a <= 0) || r.size().x <= 0 || r.size().y <= 0) return;
  UseTexture(tex);
  auto at = [&](glm::vec2 p) { return Mix(bottom, top, (p.y - r.min.y) / r.size().y); };
  std::vector<glm::vec2> rim = RoundedRim(r, radius, CornerSteps(radius));
  glm::vec2 ctr = r.centre();
  for (size_t i = 0; i + 1 < rim.size(); ++i)
    for (glm::vec2 p : {ctr, rim[i], rim[i + 1]}) Vertex(p, r, at(p));
}

void UiRenderer::RoundedRing(const UiRect& r, float radius, float width, const Color& c) {
  if (c.a <= 0 || width <= 0) return;
  UseTexture(0);
  int steps = CornerSteps(radius);
  std::vector<glm::vec2> outer = RoundedRim(r, radius, steps);
  std::vector<glm::vec2> inner =
      RoundedRim({r.min + width, r.max - width}, std::max(0.f, radius - width), steps);
  for (size_t i = 0; i + 1 < outer.size(); ++i)
    for (glm::vec2 p : {outer[i], outer[i + 1], inner[i + 1], outer[i], inner[i + 1], inner[i]})
      Vertex(p, r, c);
}

Color UiRenderer::EasedTint(const Component* sel, WidgetState state) {
  Color want = Tinted(Color::White(), state);
  auto [it, first] = tints_.try_emplace(sel, Eased{want, frame_});
  Eased& e = it->second;
  // About a tenth of a second to settle at 60 frames a second; a control seen for the first
  // time starts in its state, so a screen does not fade its buttons in.
  if (!first && e.lastUsed != frame_) e.tint = Mix(e.tint, want, 0.35f);
  e.lastUsed = frame_;
  return e.tint;
}

void UiRenderer::DrawImage(const Image& img, const UiRect& r, const Color& tint, float scale) {
  if (!img.icon.empty()) {
    DrawIcon(img.icon, r, Times(img.color, tint));
    return;
  }
  std::shared_ptr<Texture> sprite = img.sprite.empty() ? nullptr : Texture::Load(img.sprite.path);
  GLuint tex = gl_.TextureFor(sprite.get());
  Color c = Times(img.color, tint);
  float f = std::clamp(img.fillAmount, 0.f, 1.f);
  const float radius = std::max(0.f, img.cornerRadius * scale);
  const bool styled = img.fillMethod == Image::FillMethod::None;
  if (styled && img.shadowColor.a > 0 && img.shadowOffset > 0) {
    // Two layers, the wider one fainter, so the shadow's edge is soft without a blur pass.
    float o = std::max(1.f, std::round(img.shadowOffset * scale));
    Color sc = Times(img.shadowColor, {1, 1, 1, tint.a});
    Color faint{sc.r, sc.g, sc.b, sc.a * 0.5f};
    UiRect near{r.min + glm::vec2(o, -o), r.max + glm::vec2(o, -o)};
    RoundedRect({near.min - o * 0.5f, near.max + o * 0.5f}, radius + o * 0.5f, faint, faint);
    RoundedRect(near, radius, faint, faint);
  }
  switch (img.fillMethod) {
    case Image::FillMethod::None:
      if (radius > 0 || img.gradient != 0) {
        float g = std::clamp(img.gradient, -1.f, 1.f);
        Color white{1, 1, 1, c.a}, black{0, 0, 0, c.a};
        RoundedRect(r, radius, Mix(c, g > 0 ? white : black, std::fabs(g)),
                    Mix(c, g > 0 ? black : white, std::fabs(g)), tex);
      } else {
        Rect(r, c, tex);
      }
      break;
    case Image::FillMethod::Horizontal: {
      UiRect cut = r;
      cut.max.x = r.min.x + r.size().x * f;
      Rect(cut, c, tex, {0, 0}, {f, 1});
      break;
    }
    case Image::FillMethod::Vertical: {
      UiRect cut = r;
      cut.max.y = r.min.y + r.size().y * f;
      Rect(cut, c, tex, {0, 0}, {1, f});
      break;
    }
    case Image::FillMethod::Radial360: {
      // Clockwise from the top, like a dial; the rim runs along the rectangle's edge.
      std::vector<glm::vec2> rim;
      glm::vec2 ctr = r.centre(), half = r.size() * 0.5f;
      int steps = std::max(2, static_cast<int>(64 * f));
      for (int i = 0; i <= steps; ++i) {
        float a = glm::half_pi<float>() - glm::two_pi<float>() * f * i / steps;
        glm::vec2 d(std::cos(a), std::sin(a));
        float k = 1.f / std::max(std::fabs(d.x), std::fabs(d.y));
        rim.push_back(ctr + d * k * half);
      }
      Fan(ctr, rim, r, c, tex);
      break;
    }
  }
  if (img.borderColor.a > 0 && img.borderWidth > 0) {
    Color e = Times(img.borderColor, tint);
    float w = std::min(
        {std::max(1.f, std::round(img.borderWidth * scale)), r.size().x / 2, r.size().y / 2});
    if (styled && radius > 0) {
      RoundedRing(r, radius, w, e);
      return;
    }
    Rect({r.min, {r.max.x, r.min.y + w}}, e);
    Rect({{r.min.x, r.max.y - w}, r.max}, e);
    Rect({{r.min.x, r.min.y + w}, {r.min.x + w, r.max.y - w}}, e);
    Rect({{r.max.x - w, r.min.y + w}, {r.max.x, r.max.y - w}}, e);
  }
}

void UiRenderer::Disc(glm::vec2 centre, float radius, const Color& c) {
  if (radius <= 0) return;
  // Enough sides that a dot of a few pixels reads round, few enough for dozens of dots.
  const int sides = radius > 6 ? 20 : 12;
  std::vector<glm::vec2> rim;
  // Runs up to and including sides, so the last point closes the circle.
  for (int i = 0; i <= sides; ++i) {
    float a = glm::two_pi<float>() * i / sides;
    rim.push_back(centre + radius * glm::vec2(std::cos(a), std::sin(a)));
  }
  Fan(centre, rim, {centre - radius, centre + radius}, c, 0);
}

void UiRenderer::DrawLines(const LineDrawing& d, const UiRect& r, float scale) {
  auto at = [&](glm::vec2 p) { return r.min + p * r.size(); };
  for (const LineDrawing::Stroke& s : d.strokes) {
    if (s.points.size() < 2 || s.color.a <= 0) continue;
    float half = std::max(0.5f, s.width * scale * 0.5f);
    size_t n = s.points.size(), segments = s.closed ? n : n - 1;
    if (white_ != batchTex_) {
      Flush();
      batchTex_ = white_;
    }
    for (size_t i = 0; i < segments; ++i) {
      glm::vec2 a = at(s.points[i]), b = at(s.points[(i + 1) % n]);
      glm::vec2 along = b - a;
      float len = glm::length(along);
      if (len < 1e-4f) continue;
      glm::vec2 side = glm::vec2(-along.y, along.x) / len * half;
      glm::vec2 q[4] = {a - side, b - side, b + side, a + side};
      for (int k : {0, 1, 2, 0, 2, 3}) Put(q[k], {0.5f, 0.5f}, s.color);
    }
    // Round joints, so a bend shows no notch (an opaque line hides the doubled cover).
    for (size_t i = 0; i < n; ++i) Disc(at(s.points[i]), half, s.color);
  }
  for (const LineDrawing::Dot& dot : d.dots) {
    if (dot.rim > 0 && dot.rimColor.a > 0)
      Disc(at(dot.at), (dot.radius + dot.rim) * scale, dot.rimColor);
    Disc(at(dot.at), dot.radius * scale, dot.color);
  }
}

UiRect UiRenderer::GlyphBox(const UiRect& box, int px, int outline, bool onOwnFace) {
  glm::vec2 in{float(outline), float(outline)};
  if (onOwnFace) in.x += std::round(px * 0.15f);
  UiRect g{box.min + in, box.max - in};
  // A box too small for the margins keeps its centre line rather than turning inside out.
  if (g.max.x < g.min.x) g.min.x = g.max.x = box.centre().x;
  if (g.max.y < g.min.y) g.min.y = g.max.y = box.centre().y;
  return g;
}

int UiRenderer::OptionPixels(const UiRect& row) {
  // 0.4 of the row, as on the input field: at half its height "Very High" ran off a
  // 250-pixel control.
  return static_cast<int>(std::round(row.size().y * 0.4f));
}

UiRect UiRenderer::OptionTextBox(const UiRect& control, float scale) {
  return {control.min + glm::vec2(10 * scale, 0), control.max - glm::vec2(28 * scale, 0)};
}

int UiRenderer::OutlinePixels(float width, const Color& color, float scale) {
  if (width <= 0 || color.a <= 0) return 0;
  // Past a few pixels a rim stops helping and its mask gets costly to build.
  return std::clamp(std::max(1, static_cast<int>(std::round(width * scale))), 0, 12);
}

void UiRenderer::DrawLabel(const std::string& text, int px, const Color& c, int align,
                           const UiRect& box, bool wrap, const Color& outlineColor, int outline,
                           bool onOwnFace, const Color& backingColor, int backingPadding,
                           FontFace face) {
  if (text.empty() || c.a <= 0) return;
  outline = outlineColor.a > 0 ? std::clamp(outline, 0, 12) : 0;
  // The glyphs are placed so their rim stays inside the box, and off the sides of its face.
  const UiRect r = GlyphBox(box, px, outline, onOwnFace);
  int wrapWidth = wrap ? std::max(1, static_cast<int>(r.size().x)) : 0;
  // Light text gets a soft drop shadow so it reads over snow and sky as well as over panels.
  bool light = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b > 0.5f;
  int shadow = light && outline == 0 ? std::max(1, static_cast<int>(std::round(px / 18.f))) : 0;
  int col = align % 3, row = align / 3;  // UpperLeft = 0 .. LowerRight = 8
  TextTexture* t = TextFor(text, px, wrapWidth, shadow, 0, col == 1, face);
  if (!t) return;
  glm::vec2 size(t->size - glm::ivec2(t->shadow));  // the glyphs' own box places the label
  glm::vec2 at;
  at.x = col == 0 ? r.min.x : col == 1 ? r.centre().x - size.x / 2 : r.max.x - size.x;
  at.y = row == 0 ? r.max.y - size.y : row == 1 ? r.centre().y - size.y / 2 : r.min.y;
  at = glm::round(at);
  if (backingColor.a > 0) {
    // Under the rim as well as the glyphs; it fades with the text.
    glm::vec2 pad(float(std::max(0, backingPadding) + outline));
    Rect({at - pad, at + size + pad},
         {backingColor.r, backingColor.g, backingColor.b, backingColor.a * c.a});
  }
  if (outline > 0)
    if (TextTexture* rim = TextFor(text, px, wrapWidth, 0, outline, col == 1, face)) {
      glm::vec2 rimAt = at - float(outline);
      Rect({rimAt, rimAt + glm::vec2(rim->size)}, outlineColor, rim->id);
    }
  // The shadow reaches below and to the right of the glyphs.
  glm::vec2 lo(at.x, at.y - float(t->shadow));
  Rect({lo, lo + glm::vec2(t->size)}, c, t->id);
}

void UiRenderer::DrawIcon(const std::string& glyph, const UiRect& r, const Color& c) {
  if (c.a <= 0 || r.empty()) return;
  // The icon face draws each picture on a square em, so a font as big as the rect's short side
  // fills it.
  int px = std::clamp(static_cast<int>(std::min(r.size().x, r.size().y)), 4, 400);
  TextTexture* t = TextFor(glyph, px, 0, 0, 0, false, FontFace::Icon);
  if (!t) return;
  glm::vec2 at = glm::round(r.centre() - glm::vec2(t->size) * 0.5f);
  Rect({at, at + glm::vec2(t->size)}, c, t->id);
}

void UiRenderer::Begin(glm::ivec2 screen) {
  screen_ = glm::max(screen, glm::ivec2(1));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screen_.x, screen_.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_->Use();
  program_->Set("uScreen", glm::vec2(screen_));
  program_->Set("uTex", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  batchTex_ = 0;
  fade_ = 1.f;
  rise_ = 0.f;
}

void UiRenderer::DrawPanel(const std::string& text, int pixelSize, glm::vec2 topLeft,
                           glm::ivec2 screen) {
  Begin(screen);
  // The wide wrap width selects the wrapped renderer, which breaks lines at newlines in the text.
  TextTexture* t = TextFor(text, pixelSize, 4096);
  if (t) {
    glm::vec2 size(t->size), pad(float(pixelSize) * 0.5f);
    // topLeft.y counts down from the top of the screen: on a screen 720 high, y = 10 and text 30
    // high put the lower edge at 680.
    glm::vec2 at(topLeft.x, float(screen_.y) - topLeft.y - size.y);
    Rect({at - pad, at + size + pad}, {0.f, 0.f, 0.f, 0.7f});
    Rect({at, at + size}, Color::White(), t->id);
  }
  Flush();
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

namespace {
// The nearest panel at or above `o` that eases in; a panel inside another takes its own easing.
const PanelTransition* EasingPanelOf(const GameObject* o) {
  for (; o; o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr)
    if (auto* pt = o->GetComponent<PanelTransition>(); pt && pt->enabled()) return pt;
  return nullptr;
}
}  // namespace

void UiRenderer::Draw(const UiSystem& ui, glm::ivec2 screen) {
  ++frame_;
  if (frame_ % 120 == 0) {
    std::erase_if(tints_, [&](const auto& e) { return frame_ - e.second.lastUsed > 120; });
    for (auto it = texts_.begin(); it != texts_.end();) {
      if (frame_ - it->second.lastUsed > 120) {
        glDeleteTextures(1, &it->second.id);
        it = texts_.erase(it);
      } else {
        ++it;
      }
    }
  }
  Begin(screen);
  const Color kBox{0.12f, 0.12f, 0.14f, 0.85f}, kLight{0.95f, 0.95f, 0.95f, 1.f},
      kAccent{0.96f, 0.62f, 0.12f, 1.f};

  // The scissor box in force; a change flushes what was batched under the last one.
  std::optional<glm::ivec4> scissor;
  for (const auto& n : ui.nodes()) {
    std::optional<glm::ivec4> want;
    if (n.clip) {
      want = PixelBox(*n.clip);
      if ((*want)[2] == 0 || (*want)[3] == 0) continue;
    }
    if (want != scissor) {
      Flush();
      scissor = want;
      if (want) {
        glEnable(GL_SCISSOR_TEST);
        glScissor((*want)[0], (*want)[1], (*want)[2], (*want)[3]);
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
    }
    GameObject* o = n.object;
    fade_ = 1.f;
    rise_ = 0.f;
    if (const PanelTransition* pt = EasingPanelOf(o)) {
      float p = pt->Progress();
      fade_ = p;
      rise_ = (1.f - p) * pt->rise * n.scale;
    }
    Component* sel = SelectableOf(o);
    WidgetState state = sel ? ui.StateOf(sel) : WidgetState::Normal;
    Color tint = sel ? EasedTint(sel, state) : Color::White();
    const UiRect& r = n.rect;
    if (auto* img = o->GetComponent<Image>(); img && img->enabled())
      DrawImage(*img, r, tint, n.scale);
    if (auto* lines = o->GetComponent<LineDrawing>(); lines && lines->enabled())
      DrawLines(*lines, r, n.scale);
    if (auto* tg = dynamic_cast<Toggle*>(sel)) {
      // A framed box, filled with the accent and a light check when on.
      float s = std::min(r.size().y, r.size().x) * 0.8f;
      glm::vec2 c = {r.min.x + std::min(r.size().y, r.size().x) / 2, r.centre().y};
      UiRect box{c - s / 2, c + s / 2};
      float edge = std::max(2.f, s * 0.07f);
      Rect(box, Tinted(kLight, state));
      Rect({box.min + edge, box.max - edge}, Tinted(tg->isOn() ? kAccent : kBox, state));
      if (tg->isOn()) {
        float m = s * 0.3f;
        Rect({box.min + m, box.max - m}, Tinted(kLight, state));
      }
    } else if (auto* sl = dynamic_cast<Slider*>(sel)) {
      // A thin track with the filled part in the accent and an upright knob kept inside the
      // control's rectangle at both ends.
      float range = sl->maxValue - sl->minValue;
      float t = range != 0 ? std::clamp((sl->value() - sl->minValue) / range, 0.f, 1.f) : 0.f;
      float kh = r.size().y * 0.7f, kw = std::max(12.f, r.size().y * 0.3f);
      float h = std::max(6.f, r.size().y * 0.18f);
      float x0 = r.min.x + kw / 2, x1 = std::max(x0, r.max.x - kw / 2);
      UiRect track{{x0, r.centre().y - h / 2}, {x1, r.centre().y + h / 2}};
      Rect(track, Tinted(Color{0.36f, 0.4f, 0.46f, 1.f}, state));  // reads on dark and light
      UiRect fill = track;
      fill.max.x = x0 + (x1 - x0) * t;
      Rect(fill, Tinted(kAccent, state));
      glm::vec2 hc(fill.max.x, r.centre().y), half(kw / 2, kh / 2);
      Rect({hc - half, hc + half}, Tinted(kBox, state));
      Rect({hc - half + 2.f, hc + half - 2.f}, Tinted(kLight, state));
    } else if (auto* dd = dynamic_cast<Dropdown*>(sel)) {
      if (!o->GetComponent<Image>()) Rect(r, Tinted(kBox, state));
      std::string label =
          dd->options.empty()
              ? ""
              : dd->options[std::clamp(dd->value(), 0, int(dd->options.size()) - 1)];
      DrawLabel(label, OptionPixels(r), kLight, 3, OptionTextBox(r, n.scale), false);
      // The open-list arrow is drawn, not typed: the shipped text face has no arrow glyphs.
      const float w = r.size().y * 0.14f;
      const glm::vec2 c{r.max.x - 8 * n.scale - 1.5f * w, r.centre().y};
      Fan({c.x, c.y - 0.6f * w}, {{c.x + w, c.y + 0.5f * w}, {c.x - w, c.y + 0.5f * w}}, r, kLight,
          0);
    } else if (auto* in = dynamic_cast<InputField*>(sel)) {
      const Image* face = o->GetComponent<Image>();
      if (!face) Rect(r, Tinted(kBox, state));
      // Dark text on a light face, light text on a dark one.
      bool lightFace =
          face && 0.299f * face->color.r + 0.587f * face->color.g + 0.114f * face->color.b > 0.6f;
      Color ink = lightFace ? Color{0.06f, 0.09f, 0.13f, 1.f} : kLight;
      bool editing = ui.editing() == in;
      int px = static_cast<int>(std::round(r.size().y * 0.4f));
      UiRect inner{r.min + glm::vec2(12 * n.scale, 0), r.max - glm::vec2(12 * n.scale, 0)};
      if (in->text().empty() && !editing && !in->placeholder.empty()) {
        DrawLabel(in->placeholder, px, {ink.r, ink.g, ink.b, 0.45f}, 3, inner, false);
      } else {
        DrawLabel(in->text() + (editing && (frame_ / 30) % 2 == 0 ? "|" : ""), px, ink, 3, inner,
                  false);
      }
    }
    if (auto* txt = o->GetComponent<Text>(); txt && txt->enabled()) {
      const Image* face = o->GetComponent<Image>();
      DrawLabel(txt->text(), static_cast<int>(std::round(txt->fontSize * n.scale)), txt->color,
                static_cast<int>(txt->alignment), r, true, txt->outlineColor,
                OutlinePixels(txt->outlineWidth, txt->outlineColor, n.scale),
                face && face->enabled(), txt->backingColor,
                static_cast<int>(std::round(std::max(0.f, txt->backingPadding) * n.scale)),
                txt->font);
    }
  }
  Flush();
  glDisable(GL_SCISSOR_TEST);
  // An open dropdown list sits above everything else, opaque: what it covers must not read
  // through its options.
  if (Dropdown* dd = ui.openDropdown()) {
    auto items = ui.DropdownItems();
    for (size_t i = 0; i < items.size(); ++i) {
      bool current = static_cast<int>(i) == dd->value();
      Rect(items[i], current ? Color{0.25f, 0.25f, 0.3f, 1} : Color{0.16f, 0.16f, 0.19f, 1});
      DrawLabel(dd->options[i], OptionPixels(items[i]), current ? kAccent : kLight, 3,
                {items[i].min + glm::vec2(10, 0), items[i].max}, false);
    }
  }
  Flush();
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

}  // namespace gl
