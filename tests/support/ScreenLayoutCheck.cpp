#include "support/ScreenLayoutCheck.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/FontFiles.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenInset.h"
#include "platform/ui/ScreenStates.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiSystem.h"

namespace {

std::vector<std::string> Split(const std::string& s, char by) {
  std::vector<std::string> out;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, by)) out.push_back(part);
  // getline gives no last empty part after a closing separator, so it is added here: "a\n" becomes
  // "a" and "", two lines. An empty string gives no parts at all.
  if (!s.empty() && s.back() == by) out.push_back("");
  return out;
}

int CodePoints(const std::string& s) {
  int n = 0;
  // UTF-8 continuation bytes have the top bits 10 and are skipped, so a two-byte letter counts
  // once.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// The root counts as being under itself, so its own control or label is checked too.
bool Under(const gl::GameObject* o, const gl::GameObject* root) {
  for (; o; o = o->parentObject())
    if (o == root) return true;
  return false;
}

// Rounds for the message only; the checks compare unrounded sizes. A side of 77.5 under a minimum
// of 77.54 is reported as 78 px under 78 px.
std::string Px(float v) { return std::to_string(static_cast<int>(std::lround(v))) + " px"; }

}  // namespace

TextMeter::TextMeter() {
  if (!TTF_WasInit() && TTF_Init() != 0) return;
  files_ = gl::FontFiles::Resolve();
}

TextMeter::~TextMeter() {
  for (auto& [px, f] : fonts_)
    if (f) TTF_CloseFont(f);
}

TTF_Font* TextMeter::Font(gl::FontFace face, int px) {
  const std::string& file = fontFile(face);
  if (file.empty()) return nullptr;
  auto it = fonts_.find({face, px});
  if (it != fonts_.end()) return it->second;
  return fonts_[{face, px}] = TTF_OpenFont(file.c_str(), px);
}

int TextMeter::Width(const std::string& line, int px, gl::FontFace face) {
  int w = 0, h = 0;
  if (TTF_Font* f = Font(face, px); f && TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0) return w;
  return static_cast<int>(std::ceil(0.8f * px * CodePoints(line)));
}

int TextMeter::WrappedHeight(const std::string& text, int px, int wrap, gl::FontFace face) {
  if (TTF_Font* f = Font(face, px)) {
    SDL_Color white{255, 255, 255, 255};
    if (SDL_Surface* s =
            TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, std::max(1, wrap))) {
      int h = s->h;
      SDL_FreeSurface(s);
      return h;
    }
  }
  // Greedy word wrap with the estimated widths, at a line height of about 1.17 em.
  int lines = 0;
  for (const std::string& para : Split(text, '\n')) {
    int used = 0;
    ++lines;
    for (const std::string& word : Split(para, ' ')) {
      int w = Width(word + " ", px, face);
      if (used > 0 && used + w > wrap) {
        ++lines;
        used = 0;
      }
      used += w;
    }
  }
  return static_cast<int>(std::ceil(lines * 1.17f * px));
}

std::vector<std::string> CheckLayout(gl::Engine& engine, const gl::GameObject* root,
                                     glm::ivec2 screen, TextMeter& meter) {
  std::vector<std::string> problems;
  gl::UiSystem ui;
  // A canvas that keeps clear of the banner places itself by the band of the layout before, so
  // the first pass measures the band at this shape and the second places the screen by it.
  ui.Layout(engine, screen);
  ui.Layout(engine, screen);
  // The top band a banner holds, unless the screen is the banner's own canvas.
  float band = screen.y;
  for (const gl::UiSystem::Node& n : ui.nodes())
    if (auto* inset = n.object->GetComponent<gl::ScreenInset>();
        inset && inset->enabled() && !Under(n.object, root))
      band = std::min(band, n.rect.min.y);
  struct Control {
    const gl::GameObject* object;
    gl::UiRect rect;
    bool shade;
  };
  std::vector<Control> touchable;
  const float minTarget = MinTouchTargetPx(screen.y);
  const float e = 0.5f;  // rows that abut may share a fraction of a pixel
  for (const gl::UiSystem::Node& n : ui.nodes()) {
    if (!Under(n.object, root)) continue;
    const gl::UiRect& r = n.rect;
    const std::string path = n.object->path();
    if (gl::Component* c = gl::SelectableOf(n.object)) {
      // Under a scroll list a control is seen, and takes a finger, only inside the list's
      // viewport: where it lies beyond is no fault, and one scrolled out of view is checked for
      // its size alone.
      const gl::UiRect seen = n.clip ? gl::Intersect(r, *n.clip) : r;
      const bool inView = !n.clip || !seen.empty();
      if (inView && (seen.min.x < -e || seen.min.y < -e || seen.max.x > screen.x + e ||
                     seen.max.y > screen.y + e))
        problems.push_back(path + ": reaches off the screen (" + Px(seen.min.x) + ", " +
                           Px(seen.min.y) + " .. " + Px(seen.max.x) + ", " + Px(seen.max.y) + ")");
      if (inView && band < screen.y && seen.max.y > band + e && seen.min.y < screen.y)
        problems.push_back(path + ": lies under the top banner (reaches " + Px(seen.max.y) +
                           ", the band starts at " + Px(band) + ")");
      // A control across the whole width from the bottom to near the top (the banner and the
      // top bar aside) is the shade round a panel, taking the taps nothing on it takes: it
      // overlaps everything by design.
      const bool shade = seen.min.x <= e && seen.min.y <= e && seen.max.x >= screen.x - e &&
                         seen.max.y >= 0.8f * screen.y;
      // Every option of a drop-down is drawn on the control once chosen: each must fit there.
      if (auto* dd = dynamic_cast<gl::Dropdown*>(c)) {
        const gl::UiRect box = gl::UiRenderer::OptionTextBox(r, n.scale);
        for (const std::string& option : dd->options)
          if (int w = meter.Width(option, gl::UiRenderer::OptionPixels(r)); w > box.size().x + e)
            problems.push_back(path + ": option \"" + option + "\" is " + Px(w) +
                               " wide where the control has room for " + Px(box.size().x));
      }
      if (gl::Interactable(c)) {
        float side = std::min(r.size().x, r.size().y);
        if (side < minTarget)
          problems.push_back(path + ": a touch target " + Px(r.size().x) + " by " + Px(r.size().y) +
                             ", under the " + Px(minTarget) + " of 7 mm on a phone");
        for (const Control& o : touchable)
          if (inView && !shade && !o.shade && seen.min.x + e < o.rect.max.x &&
              o.rect.min.x + e < seen.max.x && seen.min.y + e < o.rect.max.y &&
              o.rect.min.y + e < seen.max.y)
            problems.push_back(path + ": overlaps " + o.object->path());
        if (inView) touchable.push_back({n.object, seen, shade});
      }
    }
    auto* t = n.object->GetComponent<gl::Text>();
    if (!t || !t->enabled() || t->text().empty()) continue;
    if (band < screen.y && r.max.y > band + e && r.min.y < screen.y &&
        (!n.clip || !gl::Intersect(r, *n.clip).empty()))
      problems.push_back(path + ": text \"" + t->text() + "\" lies under the top banner (reaches " +
                         Px(r.max.y) + ", the band starts at " + Px(band) + ")");
    // The renderer's pixel size, wrapping and the room its glyphs get (inside their outline,
    // off the sides of a face the label is drawn on): see UiRenderer::DrawLabel.
    int px = std::clamp(static_cast<int>(std::round(t->fontSize * n.scale)), 4, 400);
    const auto* face = n.object->GetComponent<gl::Image>();
    const gl::UiRect room = gl::UiRenderer::GlyphBox(
        r, px, gl::UiRenderer::OutlinePixels(t->outlineWidth, t->outlineColor, n.scale),
        face && face->enabled());
    int widest = 0;
    for (const std::string& line : Split(t->text(), '\n'))
      widest = std::max(widest, meter.Width(line, px, t->font));
    if (widest <= room.size().x + e) continue;
    std::string quoted = "\"" + t->text() + "\"";
    bool brokenWord = false;
    for (const std::string& line : Split(t->text(), '\n'))
      for (const std::string& word : Split(line, ' '))
        if (meter.Width(word, px, t->font) > room.size().x + e) {
          problems.push_back(path + ": text " + quoted + " has a word " +
                             Px(meter.Width(word, px, t->font)) + " wide in a box with room for " +
                             Px(room.size().x));
          brokenWord = true;
        }
    if (brokenWord) continue;
    int h = meter.WrappedHeight(t->text(), px, static_cast<int>(room.size().x), t->font);
    if (h > room.size().y + e)
      problems.push_back(path + ": text " + quoted + " is " + Px(widest) +
                         " wide in a box with room for " + Px(room.size().x) + " and wraps to " +
                         Px(h) + " where it has " + Px(room.size().y));
  }
  return problems;
}

std::vector<std::string> CheckScreenStates(gl::Engine& engine, gl::ScreenStates& states,
                                           TextMeter& meter) {
  std::vector<std::string> problems;
  gl::GameObject* root = states.gameObject();
  for (const gl::ScreenState& s : states.states) {
    states.Apply(s.name);
    // The pages of a panel (the settings' pages) are checked with their panel shown.
    if (!root->activeInHierarchy() && root->parentObject())
      for (gl::GameObject* g = root; g; g = g->parentObject())
        if (!g->activeSelf()) g->SetActive(true);
    if (!root->activeInHierarchy()) {
      problems.push_back(s.name + ": " + root->path() +
                         " is hidden, so nothing of the screen can be checked");
      continue;
    }
    for (glm::ivec2 shape : PlayerScreenShapes())
      for (const std::string& p : CheckLayout(engine, root, shape, meter))
        problems.push_back(s.name + " at " + std::to_string(shape.x) + "x" +
                           std::to_string(shape.y) + ": " + p);
  }
  return problems;
}
