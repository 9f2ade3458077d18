/*
 * Static access to the current Engine, which holds the quit flag, focus, options and quality
 * level; the calls that go through Engine::Current() need an engine to exist. Quitting and
 * accepted links are also written to the transcript.
 */
#include "platform/core/Application.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transcript.h"

namespace gl {

void Application::Quit() {
  Engine* e = Engine::Current();
  // Repeated calls stop here, so the transcript gets one "quit" event per request.
  if (e->quitRequested()) return;
  e->RequestQuit();
  Transcript::Emit("quit");
}
bool Application::quitRequested() { return Engine::Current()->quitRequested(); }

// An address without a colon has an empty scheme and is refused. Accepting a link means emitting a
// "url" event; this function launches nothing itself. Bytes are read as unsigned so that UTF-8
// text is not taken for control characters.
bool Application::OpenURL(const std::string& url) {
  auto colon = url.find(':');
  std::string scheme = colon == std::string::npos ? "" : url.substr(0, colon);
  bool ok = scheme == "http" || scheme == "https" || scheme == "market";
  // Control characters would let a crafted link smuggle arguments to the opener.
  for (unsigned char ch : url) ok = ok && ch >= 0x20 && ch != 0x7f;
  if (!ok) {
    Log::Warning("OpenURL refused \"" + url + "\": only http, https and market links open");
    return false;
  }
  Transcript::Emit("url", {{"value", url}});
  return true;
}

std::string Application::identifier() { return Engine::Current()->identifier(); }
std::string Application::version() { return GRITLINE_VERSION; }
bool Application::isFocused() { return Engine::Current()->focused(); }
void Application::SetFocus(bool f) { Engine::Current()->SetFocus(f); }
bool Application::autopilot() { return Engine::Current()->options().autopilot; }
const std::string& Application::autopilotLevel() { return Engine::Current()->options().autopilotLevel; }
bool Application::isHeadless() { return Engine::Current()->options().headless; }
const std::string& Application::dataPath() { return Engine::Current()->options().dataDir; }

// A name's position is its level number, and the size of this list sets the upper limit in
// SetQualityLevel.
const std::vector<std::string>& QualitySettings::names() {
  static const std::vector<std::string> n = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
  return n;
}
int QualitySettings::GetQualityLevel() { return Engine::Current()->qualityLevel; }
// An out-of-range level is clamped with a warning, not rejected: with six names, 9 becomes 5 and
// -2 becomes 0.
void QualitySettings::SetQualityLevel(int level, bool expensive) {
  int last = static_cast<int>(names().size()) - 1;
  if (level < 0 || level > last) {
    Log::Warning("Quality level " + std::to_string(level) + " is out of range 0.." +
                 std::to_string(last) + "; clamped");
    level = level < 0 ? 0 : last;
  }
  Engine::Current()->qualityLevel = level;
  Engine::Current()->lastQualityExpensive = expensive;
}
bool QualitySettings::lastChangeWasExpensive() { return Engine::Current()->lastQualityExpensive; }

}  // namespace gl
