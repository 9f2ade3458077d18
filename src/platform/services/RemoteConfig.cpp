/*
 * Values pass through three stages: the worker's result in pending_, then fetched_, then active_,
 * the only map that Bool reads. Fetch starts the worker, EndOfFrame collects its result on the due
 * frame and runs the callbacks, and Activate moves the values into use. An unusable file stops at
 * the second stage, so values fetched or activated earlier stay.
 */
#include "platform/services/RemoteConfig.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Tasks.h"
#include "platform/core/Time.h"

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
  // A joining request keeps the first one's due frame and gets its result: asked for in frames 10
  // and 12, both callbacks run at the end of frame 13.
  if (pending_) {
    if (done) pending_->done.push_back(std::move(done));
    return;
  }
  const std::string& dir = Application::dataPath();
  path_ = dir.empty() ? std::string() : dir + "/remote_config.json";
  Pending p;
  p.result = RunTask(&RemoteConfig::Read, path_);
  p.completeFrame = Time::frameCount() + kFetchFrames;
  if (done) p.done.push_back(std::move(done));
  pending_ = std::move(p);
}

void RemoteConfig::EndOfFrame() {
  if (!pending_ || Time::frameCount() < pending_->completeFrame) return;
  Pending p = std::move(*pending_);
  // Emptied before the callbacks run, so one that calls Fetch starts a new fetch instead of adding
  // to the list being walked below.
  pending_.reset();
  // Waits here if the worker is still reading, which keeps the hand-over on its fixed frame
  // however slow the disk is.
  bool ok = Complete(p.result.get());
  for (auto& fn : p.done) fn(ok);
}

// Runs on a worker: it touches nothing of the engine, and what it has to say waits in the
// result until the hand-over.
RemoteConfig::Fetched RemoteConfig::Read(const std::string& path) {
  Fetched out;
  std::string where = path.empty() ? std::string("remote_config.json") : path;
  auto say = [&](LogLevel level, const std::string& msg) {
    out.log.push_back({level, "Remote config: " + where + msg});
  };
  ConfigFile f = ReadConfigFile(path, kMaxBytes, kMaxKeys);
  // An array or a bare number is valid JSON too; it is turned away here so that the loop below
  // only meets an object's keys.
  if (f.status == ConfigFile::Status::Read && !f.json.is_object())
    f.status = ConfigFile::Status::NotJson;
  switch (f.status) {
    case ConfigFile::Status::Missing:
    case ConfigFile::Status::Unreadable:
      say(LogLevel::Warning, " cannot be read; the current values stay");
      return out;
    case ConfigFile::Status::TooLarge:
      say(LogLevel::Error, " is larger than " + std::to_string(kMaxBytes >> 20) +
                               " MB; it is ignored and the current values stay");
      return out;
    case ConfigFile::Status::TooManyKeys:
      say(LogLevel::Error, " has more than " + std::to_string(kMaxKeys) +
                               " keys; it is ignored and the current values stay");
      return out;
    case ConfigFile::Status::TooDeep:
    case ConfigFile::Status::NotJson:
      say(LogLevel::Warning, " is not a JSON object of booleans; the current values stay");
      return out;
    case ConfigFile::Status::Read:
      break;
  }
  std::map<std::string, bool> values;
  size_t notBoolean = 0;
  std::string first;
  // Other values are left out of the map, and Bool gives false for an absent key. {"a": true, "b":
  // 1, "c": "x"} yields only a, with notBoolean at 2 and b named as the first.
  for (auto& [k, v] : f.json.items()) {
    if (v.is_boolean()) {
      values[k] = v.get<bool>();
    } else if (notBoolean++ == 0) {
      first = "\"" + k + "\" is " + std::string(v.type_name());
    }
  }
  // One line for the lot: a file of many bad values must not flood the log.
  if (notBoolean == 1)
    say(LogLevel::Warning, ": " + first + ", not a boolean; it reads false");
  else if (notBoolean > 1)
    say(LogLevel::Warning, ": " + std::to_string(notBoolean) +
                               " values are not booleans (the first: " + first +
                               "); they read false");
  // Set even when the map is empty, so a file of {} is a successful fetch, and activating it turns
  // every key false.
  out.values = std::move(values);
  return out;
}

bool RemoteConfig::Complete(Fetched result) {
  WriteDeferredLog(result.log);
  if (!result.values) return false;
  fetched_ = std::move(*result.values);
  return true;
}

bool RemoteConfig::Activate() {
  if (!fetched_) return false;
  active_ = std::move(*fetched_);
  // A moved-from optional still holds a value; without the reset a second Activate would replace
  // the active values with the leftover map.
  fetched_.reset();
  return true;
}

bool RemoteConfig::Bool(const std::string& key) const {
  auto it = active_.find(key);
  return it != active_.end() && it->second;
}

}  // namespace gl
