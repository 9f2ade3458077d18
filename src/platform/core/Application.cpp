/*
 * Answers application-wide questions and requests (quitting, opening links, focus, start options,
 * quality level) from the current engine, which holds the changeable state. An engine must
 * therefore be current for nearly every call here. A link goes from OpenURL through WebAddress,
 * which rewrites or refuses it, then to the transcript and last to the opener installed with
 * SetLinkOpener.
 */
#include "platform/core/Application.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transcript.h"

namespace gl {

void Application::Quit() {
  Engine* e = Engine::Current();
  // A repeated request stops here, so it adds no second "quit" to the transcript.
  if (e->quitRequested()) return;
  e->RequestQuit();
  Transcript::Emit("quit");
}
bool Application::quitRequested() { return Engine::Current()->quitRequested(); }

namespace {
struct LinkOpener {
  std::function<bool(const std::string&)> open;
};

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
}  // namespace

std::string Application::WebAddress(const std::string& url) {
  // Control characters would let a crafted link smuggle arguments to the opener.
  for (unsigned char ch : url)
    if (ch < 0x20 || ch == 0x7f) return "";
  // A store link names a page of the store's own application; a desktop has none, so it opens
  // the same page on the store's web site.
  static const struct {
    const char* market;
    const char* web;
  } kStorePages[] = {
      {"market://details?", "https://play.google.com/store/apps/details?"},
      {"market://dev?", "https://play.google.com/store/apps/dev?"},
      {"market://developer?", "https://play.google.com/store/apps/developer?"},
      {"market://search?", "https://play.google.com/store/search?"},
  };
  // Only the prefix is swapped: a details link ending in "id=abc" gives the web details page with
  // "id=abc" kept.
  for (const auto& page : kStorePages)
    if (StartsWith(url, page.market)) return page.web + url.substr(std::string(page.market).size());
  // Only a web address with a host: "https:" alone or "http:/x" opens nothing useful.
  for (const char* scheme : {"http://", "https://"})
    if (StartsWith(url, scheme) && url.size() > std::string(scheme).size() &&
        url[std::string(scheme).size()] != '/')
      return url;
  return "";
}

void Application::SetLinkOpener(std::function<bool(const std::string&)> open) {
  Engine::Current()->State<LinkOpener>().open = std::move(open);
}

bool Application::OpenURL(const std::string& url) {
  std::string address = WebAddress(url);
  if (address.empty()) {
    Log::Warning("OpenURL refused \"" + url +
                 "\": only http and https addresses and store pages open");
    return false;
  }
  // Recorded before the opener runs, so the transcript shows the final address even when nothing
  // opens it.
  Transcript::Emit("url", {{"value", address}});
  auto& opener = Engine::Current()->State<LinkOpener>().open;
  // Without an opener this step is skipped silently. The result says the address was accepted, not
  // that it opened.
  if (opener && !opener(address)) Log::Warning("OpenURL: nothing could open \"" + address + "\"");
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

const std::vector<std::string>& QualitySettings::names() {
  // The position is the quality level, 0 for "Very Low" to 5 for "Ultra"; SetQualityLevel takes
  // its upper limit from this list.
  static const std::vector<std::string> n = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
  return n;
}
int QualitySettings::GetQualityLevel() { return Engine::Current()->qualityLevel; }
void QualitySettings::SetQualityLevel(int level, bool expensive) {
  int last = static_cast<int>(names().size()) - 1;
  if (level < 0 || level > last) {
    Log::Warning("Quality level " + std::to_string(level) + " is out of range 0.." +
                 std::to_string(last) + "; clamped");
    // With six names, -1 becomes 0 and 9 becomes 5.
    level = level < 0 ? 0 : last;
  }
  Engine::Current()->qualityLevel = level;
  Engine::Current()->lastQualityExpensive = expensive;
}
bool QualitySettings::lastChangeWasExpensive() { return Engine::Current()->lastQualityExpensive; }

}  // namespace gl
