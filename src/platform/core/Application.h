#pragma once
#include <functional>
#include <string>
#include <vector>

namespace gl {

class Application {
 public:
  // The host ends the run after the current frame.
  static void Quit();
  static bool quitRequested();
  // Opens an http or https address in the system browser; a store link (market:) opens as the
  // store's web page. Anything else is refused with a warning. Every link that opens is in the
  // transcript; a headless run only records it. Returns whether the link was accepted.
  static bool OpenURL(const std::string& url);
  // Host side: what opens a link outside the game (the window host's browser). Without one,
  // links are only recorded. It returns false when nothing could open the link.
  static void SetLinkOpener(std::function<bool(const std::string&)> open);
  // The address a link opens as: the web page of a store link, the link itself otherwise;
  // empty when it is not a link the game opens.
  static std::string WebAddress(const std::string& url);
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
