#include "support/HudContrast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/host/WindowHost.h"
#include "platform/racekit/MobileControls.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LineDrawing.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

double RelativeLuminance(int r, int g, int b) {
  auto lin = [](int c) {
    double s = std::clamp(c, 0, 255) / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

double ContrastRatio(double a, double b) {
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

namespace {

using gl::Color;
using gl::UiSystem;

struct Frame {
  std::vector<uint8_t> px;  // RGBA, bottom row first, as the window reads back
  glm::ivec2 size{0};
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < size.x && y < size.y; }
  const uint8_t* At(int x, int y) const { return &px[(static_cast<size_t>(y) * size.x + x) * 4]; }
  double Luminance(int x, int y) const {
    const uint8_t* p = At(x, y);
    return RelativeLuminance(p[0], p[1], p[2]);
  }
};

Frame Grab(gl::WindowHost& host, gl::Engine& engine) {
  host.Draw(engine);
  return {host.ReadPixels(), host.drawableSize()};
}

// Drawn in place of an element's own colour to find its pixels: nothing else on the HUD or in
// the scenery is this pure a magenta.
const Color kMarker{1, 0, 1, 1};
bool IsMarker(const uint8_t* p) { return p[0] >= 245 && p[1] <= 10 && p[2] >= 245; }

double LuminanceOf(const Color& c) {
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
  return RelativeLuminance(byte(c.r), byte(c.g), byte(c.b));
}

double WorstTenth(std::vector<double> ratios) {
  std::sort(ratios.begin(), ratios.end());
  return ratios[ratios.size() / 10];
}

std::string Problem(const gl::GameObject* o, const std::string& what, double ratio, double need) {
  char buf[96];
  std::snprintf(buf, sizeof buf, ": %.2f:1 against what lies behind it (needs %.1f:1)", ratio,
                need);
  return o->path() + " " + what + buf;
}

// Whole pixels of a rect grown by `grow`, kept on the frame: x0, y0, x1, y1 (exclusive).
glm::ivec4 Box(const gl::UiRect& r, int grow, glm::ivec2 size) {
  return {std::max(0, static_cast<int>(std::floor(r.min.x)) - grow),
          std::max(0, static_cast<int>(std::floor(r.min.y)) - grow),
          std::min(size.x, static_cast<int>(std::ceil(r.max.x)) + grow),
          std::min(size.y, static_cast<int>(std::ceil(r.max.y)) + grow)};
}

// A label's glyphs, or an icon's (drawn in `colour`), against what lies two pixels out from
// them; `what` names them in a problem, `need` is the ratio they must reach.
void CheckGlyphs(gl::WindowHost& host, gl::Engine& engine, const Frame& shown,
                 const UiSystem::Node& n, Color& colour, const std::string& what, double need,
                 std::vector<std::string>& out) {
  Color keep = colour;
  colour = kMarker;
  Frame marked = Grab(host, engine);
  colour = keep;
  // Room for the rim, a backing's padding and glyphs that overhang their box.
  glm::ivec4 b = Box(n.rect, 24, shown.size);
  int w = b[2] - b[0], h = b[3] - b[1];
  if (w <= 0 || h <= 0) return;
  std::vector<uint8_t> ink(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ink[y * w + x] = IsMarker(marked.At(b[0] + x, b[1] + y));
  // The nearest glyph pixel, in rings of the 5x5 square round each pixel.
  auto nearest = [&](int x, int y) {
    int best = 3;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        int u = x + dx, v = y + dy;
        if (u >= 0 && v >= 0 && u < w && v < h && ink[v * w + u])
          best = std::min(best, std::max(std::abs(dx), std::abs(dy)));
      }
    return best;
  };
  double glyphs = LuminanceOf(keep);
  std::vector<double> ratios;
  bool any = false;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      any = any || ink[y * w + x];
      // One pixel out is the glyphs' smoothed edge; two out is what they are seen against.
      if (!ink[y * w + x] && nearest(x, y) == 2)
        ratios.push_back(ContrastRatio(glyphs, shown.Luminance(b[0] + x, b[1] + y)));
    }
  if (!any || ratios.empty()) {
    out.push_back(n.object->path() + " " + what + ": no glyph shows");
    return;
  }
  double worst = WorstTenth(ratios);
  if (worst < need) out.push_back(Problem(n.object, what, worst, need));
}

void CheckText(gl::WindowHost& host, gl::Engine& engine, const Frame& shown,
               const UiSystem::Node& n, gl::Text& t, std::vector<std::string>& out) {
  int px = static_cast<int>(std::lround(t.fontSize * n.scale));
  CheckGlyphs(host, engine, shown, n, t.color,
              "\"" + t.text().substr(0, t.text().find('\n')) + "\"",
              px >= kLargeTextPx ? kLargeContrast : kTextContrast, out);
}

// A control on a panel or shade is told by its caption; one on the scenery itself (a pedal,
// the pause button, the replay bar) must also show where it ends, since the player presses
// anywhere on it. `boxes` is the frame with every box and shade drawn in the marker colour.
bool CheckControl(const Frame& shown, const Frame& boxes, const UiSystem::Node& n,
                  const gl::Image& face, std::vector<std::string>& out) {
  const gl::UiRect& r = n.rect;
  int border =
      face.borderColor.a > 0 ? static_cast<int>(std::lround(face.borderWidth * n.scale)) : 0;
  int x0 = static_cast<int>(std::lround(r.min.x)), y0 = static_cast<int>(std::lround(r.min.y));
  int x1 = static_cast<int>(std::lround(r.max.x)) - 1,
      y1 = static_cast<int>(std::lround(r.max.y)) - 1;
  std::vector<double> ratios;
  // A point on the control's edge, one deeper in its face, and one just outside it, stepping in
  // from (x, y) on the edge by (dx, dy).
  auto sample = [&](int x, int y, int dx, int dy) {
    int ox = x - dx * 4, oy = y - dy * 4;
    if (!shown.Inside(ox, oy)) return;
    if (IsMarker(boxes.At(ox, oy))) return;  // on another box or a shade
    double outside = shown.Luminance(ox, oy);
    double edge = shown.Luminance(x + dx, y + dy);
    double inner = shown.Luminance(x + dx * (border + 4), y + dy * (border + 4));
    ratios.push_back(std::max(ContrastRatio(edge, outside), ContrastRatio(inner, outside)));
  };
  // Along the straight sides only: a rounded corner's rim lies inside the rectangle's corner,
  // where the steps in from the rectangle's edge would land on the scenery.
  const int in = std::max(6, static_cast<int>(std::ceil(face.cornerRadius * n.scale)) + 2);
  for (int x = x0 + in; x <= x1 - in; x += 3) {
    sample(x, y0, 0, 1);
    sample(x, y1, 0, -1);
  }
  for (int y = y0 + in; y <= y1 - in; y += 3) {
    sample(x0, y, 1, 0);
    sample(x1, y, -1, 0);
  }
  // Not on the scenery, or filling the screen.
  if (ratios.size() < 8) return false;
  double worst = WorstTenth(ratios);
  if (worst < kLargeContrast) out.push_back(Problem(n.object, "(its edge)", worst, kLargeContrast));
  return true;
}

void CheckMap(gl::WindowHost& host, gl::Engine& engine, const UiSystem::Node& n, gl::LineDrawing& d,
              std::vector<std::string>& out) {
  d.setEnabled(false);
  Frame under = Grab(host, engine);
  d.setEnabled(true);
  // Each stroke, and the dots of each colour (the player's, the other racers').
  std::vector<std::pair<std::string, std::vector<Color*>>> parts;
  for (size_t i = 0; i < d.strokes.size(); ++i)
    parts.push_back({"line " + std::to_string(i + 1), {&d.strokes[i].color}});
  std::vector<Color> colours;
  for (auto& dot : d.dots)
    if (std::find(colours.begin(), colours.end(), dot.color) == colours.end())
      colours.push_back(dot.color);
  for (size_t k = 0; k < colours.size(); ++k) {
    std::vector<Color*> of;
    for (auto& dot : d.dots)
      if (dot.color == colours[k]) of.push_back(&dot.color);
    parts.push_back({"dots " + std::to_string(k + 1), of});
  }
  glm::ivec4 b = Box(n.rect, 0, under.size);
  for (auto& [name, colors] : parts) {
    Color keep = *colors[0];
    for (Color* c : colors) *c = kMarker;
    Frame marked = Grab(host, engine);
    for (Color* c : colors) *c = keep;
    std::vector<double> ratios;
    double own = LuminanceOf(keep);
    for (int y = b[1]; y < b[3]; ++y)
      for (int x = b[0]; x < b[2]; ++x)
        if (IsMarker(marked.At(x, y))) ratios.push_back(ContrastRatio(own, under.Luminance(x, y)));
    if (ratios.empty()) continue;  // under the other dots
    double worst = WorstTenth(ratios);
    if (worst < kLargeContrast) out.push_back(Problem(n.object, name, worst, kLargeContrast));
  }
}

}  // namespace

HudContrastReport CheckHudContrast(gl::WindowHost& host, gl::Engine& engine) {
  Frame shown = Grab(host, engine);
  // Drawing again lays the screen out again, so the list is a copy.
  std::vector<UiSystem::Node> nodes = host.ui().nodes();
  // Where the HUD's boxes and shades lie: each of them drawn solid in the marker colour, with no
  // gradient, its drop shadow too (a box's shadow is its own, not the scenery round it).
  std::vector<std::pair<Color*, Color>> kept;
  std::vector<std::pair<float*, float>> gradients;
  for (const UiSystem::Node& n : nodes) {
    if (auto* img = n.object->GetComponent<gl::Image>(); img && img->enabled()) {
      kept.push_back({&img->color, img->color});
      if (img->shadowColor.a > 0) kept.push_back({&img->shadowColor, img->shadowColor});
      gradients.push_back({&img->gradient, img->gradient});
    }
    if (auto* t = n.object->GetComponent<gl::Text>(); t && t->backingColor.a > 0)
      kept.push_back({&t->backingColor, t->backingColor});
  }
  for (auto& [c, was] : kept) *c = kMarker;
  for (auto& [g, was] : gradients) *g = 0;
  Frame boxes = Grab(host, engine);
  for (auto& [c, was] : kept) *c = was;
  for (auto& [g, was] : gradients) *g = was;
  std::set<const gl::GameObject*> pedals;
  for (auto* mc : engine.FindObjectsOfType<gl::MobileControls>())
    for (gl::GameObject* group : {mc->touchGroup.get(), mc->tiltGroup.get()})
      if (group)
        for (auto& c : group->children()) pedals.insert(c.get());
  HudContrastReport report;
  std::vector<std::string>& out = report.problems;
  for (const UiSystem::Node& n : nodes) {
    gl::GameObject* o = n.object;
    if (!o->activeInHierarchy()) continue;
    auto* img = o->GetComponent<gl::Image>();
    bool measured = false;
    if (img && img->enabled() && (o->GetComponent<gl::Button>() || pedals.count(o)))
      measured = CheckControl(shown, boxes, n, *img, out);
    // An icon is told as a glyph is, at the threshold of large text.
    if (img && img->enabled() && !img->icon.empty() && img->color.a >= 0.99f) {
      CheckGlyphs(host, engine, shown, n, img->color, "(its icon)", kLargeContrast, out);
      measured = true;
    }
    auto* t = o->GetComponent<gl::Text>();
    // A label fading in or out is judged once it shows whole.
    if (t && t->enabled() && !t->text().empty() && t->color.a >= 0.99f) {
      CheckText(host, engine, shown, n, *t, out);
      measured = true;
    }
    if (auto* d = o->GetComponent<gl::LineDrawing>(); d && d->enabled()) {
      CheckMap(host, engine, n, *d, out);
      measured = true;
    }
    if (measured) report.checked.push_back(o->path());
  }
  return report;
}
