#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Json.h"

namespace gl {

class UiSystem;

// Timed player actions, one JSON object per line: key, hold, click, call, set, touch,
// focus, quit. `at` counts unscaled seconds since start.
class InputScript {
 public:
  struct Action {
    double at = 0;
    Json fields;
    int line = 0;
  };
  // Bad lines are logged with their line number and skipped.
  static InputScript Parse(const std::string& text, const std::string& name);
  static InputScript Load(const std::string& path);

  // Performs every action due by unscaled time `now` (called before each frame with the
  // frame's unscaled time) and keeps held keys down until their time is up.
  void Feed(double now);
  bool empty() const { return actions_.empty(); }
  // Lines that could not be read as actions, and whether the file itself could not be read.
  int badLines() const { return badLines_; }
  bool unreadable() const { return unreadable_; }
  // The window host's widgets, so a scripted touch presses what a finger there would.
  void SetUi(UiSystem* ui) { ui_ = ui; }
  size_t size() const { return actions_.size(); }

 private:
  void Perform(const Action& a, double now);
  void ApplyTouch();
  std::string name_;
  std::vector<Action> actions_;
  int badLines_ = 0;
  bool unreadable_ = false;
  size_t next_ = 0;
  struct Hold {
    std::string key;
    double until;
  };
  std::vector<Hold> holds_;
  std::vector<std::string> taps_;  // keys pressed for one frame
  // The scripted finger, in screen pixels: it stays down until a script line lifts it, over
  // whatever touches the host feeds; a began, moved or ended touch is seen for one frame.
  std::optional<Touch> touch_;
  UiSystem* ui_ = nullptr;
};

}  // namespace gl
