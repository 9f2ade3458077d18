#pragma once
#include <string>
#include <vector>

namespace gl {

class Application {
 public:
  // The host ends the run after the current frame.
  static void Quit();
  static bool quitRequested();
  // Opens http, https and market addresses; anything else is refused with a warning.
  // Returns whether the link was accepted.
  static bool OpenURL(const std::string& url);
  static std::string identifier();
  static std::string version();
  static bool isFocused();
  // Host side: the application lost or regained the foreground.
  static void SetFocus(bool focused);
  // True when the player's car is to be driven by the computer (--autopilot).
  static bool autopilot();
  // The difficulty the autopilot drives at by name; empty: the car's own.
  static const std::string& autopilotLevel();
  static bool isHeadless();
  static const std::string& dataPath();
};

// Graphics quality levels. The renderer reads the current level and applies it.
class QualitySettings {
 public:
  static const std::vector<std::string>& names();
  static int GetQualityLevel();
  // applyExpensiveChanges also rebuilds anti-aliasing targets.
  static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
  static bool lastChangeWasExpensive();
};

}  // namespace gl
