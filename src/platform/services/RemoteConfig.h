#pragma once
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/services/ConfigFile.h"

namespace gl {

// The remote-configuration service. A fetch reads and parses remote_config.json in the data
// directory (a JSON object of booleans) on a worker thread and is handed over at the end of the
// frame a fixed number of frames after the request, so headless runs stay deterministic. Activation
// makes the fetched values current. No defaults are registered: a key without an activated value
// reads false. A missing or malformed file logs one line and leaves every value as it was.
class RemoteConfig : public Subsystem {
 public:
  // Frames from a fetch request to its completion.
  static constexpr int kFetchFrames = 3;
  // A larger file, or one of more keys, is ignored whole: a real configuration is a few hundred
  // bytes of a few dozen keys, and even off the main thread a huge one would hold up the frame
  // it is handed over in while the worker is still at it.
  static constexpr size_t kMaxBytes = 1 << 20;
  static constexpr size_t kMaxKeys = 4096;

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
  // What a worker made of the file: the values (none when the file is unusable) and the lines
  // to log when they are handed over.
  struct Fetched {
    std::optional<std::map<std::string, bool>> values;
    std::vector<DeferredLog> log;
  };
  struct Pending {
    std::future<Fetched> result;
    int64_t completeFrame;
    std::vector<std::function<void(bool)>> done;
  };
  static Fetched Read(const std::string& path);
  bool Complete(Fetched result);

  std::string path_;
  std::optional<Pending> pending_;
  std::optional<std::map<std::string, bool>> fetched_;
  std::map<std::string, bool> active_;
};

}  // namespace gl
