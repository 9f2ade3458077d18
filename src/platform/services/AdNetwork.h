#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "platform/services/ConfigFile.h"

namespace gl {

enum class AdFormat { Interstitial, Rewarded, AppOpen, Banner };
const char* AdFormatName(AdFormat f);

// One simulated advertising network. Its advertisements are the game's own house ads; what it
// simulates is the network's side: whether it is ready, how often a load fills, and which
// formats it holds loaded. Fills are spread evenly at the fill rate (a rate of 0.5 fills every
// second load) so that runs repeat exactly.
class AdNetwork {
 public:
  std::string name;
  bool ready = true;
  float fillRate = 1.f;  // 0..1

  bool loaded(AdFormat f) const { return loaded_[Index(f)]; }
  bool loading(AdFormat f) const { return loading_[Index(f)]; }
  // False when that format is already loaded or loading.
  bool BeginLoad(AdFormat f);
  // Ends a load begun earlier; true when it filled.
  bool FinishLoad(AdFormat f);
  // The loaded advertisement is used up by showing it.
  void Consume(AdFormat f) { loaded_[Index(f)] = false; }

 private:
  static size_t Index(AdFormat f) { return static_cast<size_t>(f); }
  std::array<bool, 4> loaded_{};
  std::array<bool, 4> loading_{};
  float fillCredit_ = 0;
};

struct AdsConfigRead;

// ads.json in the data directory. Every key is optional:
// {"enabled": true, "connected": true,
//  "primary": {"ready": true, "fillRate": 1}, "secondary": {"ready": true, "fillRate": 1}}
struct AdsConfig {
  struct Network {
    bool ready = true;
    float fillRate = 1.f;
  };
  bool enabled = true;    // advertising on at all
  bool connected = true;  // the device has a network connection
  Network primary;
  Network secondary;

  // A missing file gives the defaults silently; a bad one logs what was wrong and keeps the
  // defaults for whatever could not be read.
  // A file over kMaxBytes or of more than kMaxKeys keys is ignored whole with one line; a real
  // one is a few hundred bytes of a dozen keys.
  static constexpr size_t kMaxBytes = 1 << 20;
  static constexpr size_t kMaxKeys = 256;
  // Touches nothing of the engine, so a worker thread can run it.
  static AdsConfigRead Read(const std::string& path);
  // Read, logging at once.
  static AdsConfig Load(const std::string& path);
  // Logs what was wrong, or adds it to `log` when one is given.
  static AdsConfig FromJson(const Json& j, const std::string& source,
                            std::vector<DeferredLog>* log = nullptr);
};

// What a worker thread made of ads.json, with the lines to log when it is handed over.
struct AdsConfigRead {
  AdsConfig config;
  std::vector<DeferredLog> log;
};

}  // namespace gl
