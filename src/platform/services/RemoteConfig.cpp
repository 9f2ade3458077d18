/*
 * Loads boolean settings in two steps: a fetch fills fetched_, and Activate moves that into
 * active_, the map Bool reads. Fetch reads the file on a worker thread, while EndOfFrame has the
 * text parsed and runs the callbacks. One fetch is pending at a time, and requests made meanwhile
 * share its result. A failed fetch changes neither map.
 */
#include "platform/services/RemoteConfig.h"

#include <fstream>
#include <sstream>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/serialize/SceneIO.h"

namespace gl {

RemoteConfig& RemoteConfig::Get() { return Engine::Current()->Service<RemoteConfig>(); }
void RemoteConfig::FetchAndActivate() {
  RemoteConfig& rc = Get();
  rc.Fetch([&rc](bool ok) {
    if (ok) rc.Activate();
  });
}
bool RemoteConfig::GetBool(const std::string& key) { return Get().Bool(key); }

void RemoteConfig::Fetch(std::function<void(bool)> done) {
  if (pending_) {
    if (done) pending_->done.push_back(std::move(done));
    return;
  }
  const std::string& dir = Application::dataPath();
  path_ = dir.empty() ? std::string() : dir + "/remote_config.json";
  // The worker captures this local copy, so it never touches the member from its own thread.
  std::string path = path_;
  Pending p;
  p.text = std::async(std::launch::async, [path]() -> std::optional<std::string> {
             if (path.empty()) return std::nullopt;
             std::ifstream in(path, std::ios::binary);
             if (!in) return std::nullopt;
             // Read in chunks up to one byte past the cap, which is enough to know the file is
             // too large, without allocating the whole cap for a file of a few bytes.
             std::string text;
             char chunk[16384];
             while (text.size() <= kMaxBytes && in) {
               in.read(chunk, sizeof chunk);
               text.append(chunk, size_t(in.gcount()));
             }
             // The last chunk may overshoot; one byte past the cap is still enough for Complete to
             // reject the text.
             if (text.size() > kMaxBytes + 1) text.resize(kMaxBytes + 1);
             return text;
           }).share();
  // A fetch requested in frame 10 is due at the end of frame 13, however soon the read finishes.
  p.completeFrame = Time::frameCount() + kFetchFrames;
  if (done) p.done.push_back(std::move(done));
  pending_ = std::move(p);
}

void RemoteConfig::EndOfFrame() {
  if (!pending_ || Time::frameCount() < pending_->completeFrame) return;
  // pending_ is emptied before the callbacks run, so one that calls Fetch starts a new fetch and
  // does not add to the list being looped over.
  Pending p = std::move(*pending_);
  pending_.reset();
  // Waits here if the worker is still reading, which keeps the completion frame fixed.
  bool ok = Complete(p.text.get());
  for (auto& fn : p.done) fn(ok);
}

bool RemoteConfig::Complete(const std::optional<std::string>& text) {
  std::string where = path_.empty() ? std::string("remote_config.json") : path_;
  if (!text) {
    Log::Warning("Remote config: " + where + " cannot be read; the current values stay");
    return false;
  }
  if (text->size() > kMaxBytes) {
    Log::Error("Remote config: " + where + " is larger than " + std::to_string(kMaxBytes >> 20) +
               " MB; it is ignored and the current values stay");
    return false;
  }
  Json j = JsonNestingDepth(*text) > kMaxJsonDepth ? Json(Json::value_t::discarded)
                                                   : Json::parse(*text, nullptr, false);
  if (!j.is_object()) {
    Log::Warning("Remote config: " + where +
                 " is not a JSON object of booleans; the current values stay");
    return false;
  }
  std::map<std::string, bool> values;
  size_t notBoolean = 0;
  std::string first;
  for (auto& [k, v] : j.items()) {
    if (v.is_boolean()) {
      values[k] = v.get<bool>();
    } else if (notBoolean++ == 0) {
      first = "\"" + k + "\" is " + std::string(v.type_name());
    }
  }
  // One line for the lot: a file of many bad values must not flood the log.
  if (notBoolean == 1)
    Log::Warning("Remote config: " + where + ": " + first + ", not a boolean; it reads false");
  else if (notBoolean > 1)
    Log::Warning("Remote config: " + where + ": " + std::to_string(notBoolean) +
                 " values are not booleans (the first: " + first + "); they read false");
  fetched_ = std::move(values);
  return true;
}

bool RemoteConfig::Activate() {
  if (!fetched_) return false;
  // The whole map is replaced, so a key absent from the new file reads false afterwards.
  active_ = std::move(*fetched_);
  // Moving from the value leaves the optional engaged; without the reset a second Activate would
  // succeed with moved-from contents.
  fetched_.reset();
  return true;
}

bool RemoteConfig::Bool(const std::string& key) const {
  auto it = active_.find(key);
  return it != active_.end() && it->second;
}

}  // namespace gl
