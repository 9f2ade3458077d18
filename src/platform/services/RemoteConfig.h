#pragma once
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Engine.h"

namespace gl {

// The remote-configuration service. A fetch reads remote_config.json in the data directory (a
// JSON object of booleans) on a worker thread and is handed over at the end of the frame a fixed
// number of frames after the request, so headless runs stay deterministic. Activation makes the
// fetched values current. No defaults are registered: a key without an activated value reads
// false. A missing or malformed file logs one line and leaves every value as it was.
class RemoteConfig : public Subsystem {
 public:
  // Frames from a fetch request to its completion.
  static constexpr int kFetchFrames = 3;
  // A larger file is ignored whole: a real configuration is a few hundred bytes, and parsing a
  // huge one would hold up the frame it is handed over in.
  static constexpr size_t kMaxBytes = 1 << 20;

  static RemoteConfig& Get();
  // Starts a fetch that activates what it fetched when it succeeds.
  static void FetchAndActivate();
  static bool GetBool(const std::string& key);

  // done(ok) runs on the main thread when the fetch completes. A fetch requested while one is
  // under way joins it.
  void Fetch(std::function<void(bool)> done = {});
  // Makes the last fetched values current; false when nothing new was fetched.
  bool Activate();
  bool Bool(const std::string& key) const;
  bool fetching() const { return pending_.has_value(); }
  const std::map<std::string, bool>& activeValues() const { return active_; }

  void EndOfFrame() override;

 private:
  struct Pending {
    std::shared_future<std::optional<std::string>> text;  // nullopt: the file cannot be read
    int64_t completeFrame;
    std::vector<std::function<void(bool)>> done;
  };
  bool Complete(const std::optional<std::string>& text);

  std::string path_;
  std::optional<Pending> pending_;
  std::optional<std::map<std::string, bool>> fetched_;
  std::map<std::string, bool> active_;
};

}  // namespace gl
