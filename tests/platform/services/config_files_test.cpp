#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/AdService.h"
#include "platform/services/RemoteConfig.h"
#include "support/EngineHarness.h"

namespace {

// Tens of thousands of keys in a file just under the 1 MB cap.
std::string KeysUnderTheByteCap() {
  std::string s = "{\"enabled\": false";
  while (s.size() < (1 << 20) - 64) s += ", \"k" + std::to_string(s.size()) + "\": true";
  return s + "}";
}

constexpr const char* kAdsScene =
    R"({"name": "Lobby", "objects": [{"name": "Ads", "components": [{"type": "AdService"}]}]})";

std::vector<std::string> AdResults(const std::string& request) {
  std::vector<std::string> out;
  for (auto& e : gl::Transcript::Captured())
    if (e["ev"] == "ad" && e["request"] == request) out.push_back(e["result"]);
  return out;
}

}  // namespace

// Both settings files are read and parsed off the main thread and handed over on a fixed frame:
// one of too many keys is ignored whole with one line on that frame, and what was in force
// before stays (the remote values, the advertising defaults).
TEST(ConfigFiles, TooManyKeysAreIgnoredWithOneLineOnTheHandOverFrame) {
  struct Case {
    const char* file;
    int frames;
    const char* says;
  } cases[] = {
      {"remote_config.json", gl::RemoteConfig::kFetchFrames,
       "has more than 4096 keys; it is ignored"},
      {"ads.json", gl::AdService::kConfigFrames, "more than 256 keys; it is ignored"},
  };
  const std::string many = KeysUnderTheByteCap();
  ASSERT_GT(many.size(), size_t(60000));
  ASSERT_LE(many.size(), gl::RemoteConfig::kMaxBytes);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EngineHarness h({}, true);
    bool remote = std::string(c.file) == "remote_config.json";
    if (remote) {
      std::ofstream(h.dataDir + "/remote_config.json") << R"({"enabled": true})";
      gl::RemoteConfig::FetchAndActivate();
      h.Frames(c.frames);
      ASSERT_TRUE(gl::RemoteConfig::GetBool("enabled"));
    }
    std::ofstream(h.dataDir + "/" + c.file) << many;
    gl::LogCapture log;
    if (remote) gl::RemoteConfig::FetchAndActivate();
    ASSERT_TRUE(h.LoadSceneText(kAdsScene, "Lobby"));
    h.Frames(c.frames - 1);
    EXPECT_EQ(log.Count(c.says), 0) << "before the hand-over frame";
    h.Frames(1);
    EXPECT_EQ(log.Count(c.says), 1);
    EXPECT_EQ(log.lines().size(), 1u);
    h.Frames(5);
    if (remote)
      EXPECT_TRUE(gl::RemoteConfig::GetBool("enabled"));
    else
      EXPECT_TRUE(gl::AdService::instance->config().enabled);
  }
}

// Until the first settings are in, the facade cannot know whether advertising is on: a request
// made at once waits for them rather than running on the defaults.
TEST(ConfigFiles, AdRequestsBeforeTheSettingsArriveWaitForThem) {
  EngineHarness h({}, true);
  std::ofstream(h.dataDir + "/ads.json") << R"({"enabled": false})";
  ASSERT_TRUE(h.LoadSceneText(kAdsScene, "Lobby"));
  gl::AdService::instance->ShowInterstitial();
  gl::AdService::instance->ShowTopAdaptiveBanner();
  EXPECT_EQ(AdResults("interstitial"), std::vector<std::string>{});
  h.Frames(gl::AdService::kConfigFrames);
  EXPECT_EQ(AdResults("interstitial"), std::vector<std::string>{"disabled"});
  EXPECT_EQ(AdResults("banner"), std::vector<std::string>{"disabled"});
  EXPECT_FALSE(gl::AdService::instance->interstitialAd()->gameObject()->activeSelf());
}
