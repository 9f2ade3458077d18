#pragma once
#include <array>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/FontFiles.h"
#include "platform/ui/Text.h"

typedef struct _TTF_Font TTF_Font;

namespace gl {
class Engine;
class GameObject;
class ScreenStates;
}  // namespace gl

// How wide text is drawn: SDL_ttf with the face's font as the window renderer resolves it,
// else an estimate that errs wide (0.8 em a character, above the text face's capitals and
// digits on average; only W and M are wider).
class TextMeter {
 public:
  TextMeter();
  ~TextMeter();
  TextMeter(const TextMeter&) = delete;
  TextMeter& operator=(const TextMeter&) = delete;

  bool realFont() const { return !files_[0].empty(); }
  const std::string& fontFile(gl::FontFace face = gl::FontFace::Text) const {
    return files_[static_cast<int>(face)];
  }
  int Width(const std::string& line, int px, gl::FontFace face = gl::FontFace::Text);
  // The height of the text wrapped at `wrap` pixels, as the renderer wraps a label to its box.
  int WrappedHeight(const std::string& text, int px, int wrap,
                    gl::FontFace face = gl::FontFace::Text);

 private:
  TTF_Font* Font(gl::FontFace face, int px);
  std::array<std::string, gl::FontFiles::kFaces> files_;
  std::map<std::pair<gl::FontFace, int>, TTF_Font*> fonts_;
};

// The screen shapes a player may hold: 4:3, 16:10, 16:9, 19.5:9 and 21:9 at 720 pixels tall, and
// a desktop window of 1280x540, where a label's pixel size rounds differently from its box.
inline const std::vector<glm::ivec2>& PlayerScreenShapes() {
  static const std::vector<glm::ivec2> shapes = {{960, 720},  {1152, 720}, {1280, 720},
                                                 {1560, 720}, {1680, 720}, {1280, 540}};
  return shapes;
}

// The smallest touch target, in screen pixels, on a screen this many pixels tall. A landscape
// phone's screen is about 65 mm tall (a 6.1-inch 19.5:9 screen is 65 mm on its short side), so
// 7 mm, the size a fingertip hits reliably, is 7/65 of the height: 78 pixels at 720.
inline float MinTouchTargetPx(int screenHeight) { return screenHeight * 7.f / 65.f; }

// Problems of the widgets under `root` laid out on `screen` as the window lays them out, each one
// line "<path>: <what>": a control (button, toggle, slider, dropdown, input field) reaching off
// the screen, two interactable controls overlapping, one smaller than a touch target, a label
// wider than its box, a control or label under the band a ScreenInset holds at the top (the ad
// banner) of another canvas. A control inside a scroll list is placed where the list shows it: rows
// scrolled out of view are neither off the screen nor overlapping.
std::vector<std::string> CheckLayout(gl::Engine& engine, const gl::GameObject* root,
                                     glm::ivec2 screen, TextMeter& meter);

// Puts the screen in each of its states and checks it at every player screen shape. Each problem
// names the state and the shape: "<state> at <w>x<h>: <path>: <what>".
std::vector<std::string> CheckScreenStates(gl::Engine& engine, gl::ScreenStates& states,
                                           TextMeter& meter);
