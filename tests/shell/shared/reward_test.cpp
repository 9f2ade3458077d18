/*
 * Follows a reward from a finished ad to the stored result, and checks when an interstitial may be
 * asked for. A reward arrives either through the RewaredAdsEvents relay or straight from
 * AdService; RewardManager then picks the effect by its _ID and updates gl::Prefs, the Wallet and
 * the coin label. The fixture uses a temporary data folder for the ad and remote settings, and
 * time passes only as frames are run.
 */
#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/services/AdService.h"
#include "platform/services/RemoteConfig.h"
#include "platform/ui/Button.h"
#include "progress/Wallet.h"
#include "shell/shared/AdPlacements.h"
#include "shell/shared/IdSetter.h"
#include "shell/shared/RewardManager.h"
#include "shell/shared/RewaredAdsEvents.h"
#include "support/EngineHarness.h"

namespace {

// A reward screen: AdService, a RewardManager with its balance label and a reward button whose
// relay hands the first network's reward to the manager.
const char* kRewardScene = R"({"name": "Rewards", "objects": [
  {"name": "Ads", "components": [{"type": "AdService"}]},
  {"name": "Rewards", "components": [{"type": "RewardManager", "_ID": 0,
     "coinText": {"ref": "Coins", "component": "Text"}}]},
  {"name": "Coins", "components": [{"type": "Text"}]},
  {"name": "Panel", "components": [{"type": "RewaredAdsEvents",
     "onRewarded": [{"target": "Rewards", "component": "RewardManager", "method": "OnEndRewardedAds"}]}],
   "children": [{"name": "Watch", "components": [
     {"type": "Button", "onClick": [{"target": "Panel", "component": "RewaredAdsEvents", "method": "ShowRewardedAd"}]},
     {"type": "IdSetter", "ID": 2}]}]}
]})";

struct RewardFixture : ::testing::Test {
  EngineHarness h{{}, true};
  void Load(const std::string& adsJson = "", const char* scene = kRewardScene) {
    // The settings must be on disk before the scene creates its AdService; the temporary stream
    // closes the file at the end of this statement.
    if (!adsJson.empty()) std::ofstream(h.dataDir + "/ads.json") << adsJson;
    ASSERT_TRUE(h.LoadSceneText(scene, "Rewards"));
  }
  // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses none: 0.9
  // s is 54 frames and 15.1 s is 906.
  void Seconds(double s) { h.Frames(static_cast<int>(s * 60 + 0.5)); }
  std::string Coins() { return h.engine->FindPath("Coins")->GetComponent<gl::Text>()->text(); }
};

TEST_F(RewardFixture, CurrencyRewardKeepsTheStoredAndTheInMemoryBalanceEqual) {
  gl::Prefs::SetInt("Currency", 300);
  // The wallet keeps its own copy in memory, so a value written straight to Prefs has to be loaded
  // into it. The reward then adds 500 to the 300, and the deduction leaves 600 in both places.
  Wallet::Load();
  Load();
  EXPECT_EQ(Coins(), "300");
  gl::LogCapture log;
  RewardManager::Instance->_ID = 0;
  RewardManager::Instance->OnEndRewardedAds();
  EXPECT_EQ(gl::Prefs::GetInt("Currency"), 800);
  EXPECT_EQ(Wallet::Balance(), 800);
  EXPECT_EQ(Coins(), "800");
  EXPECT_TRUE(log.Contains("800"));
  Wallet::Deduct(200);
  EXPECT_EQ(gl::Prefs::GetInt("Currency"), 600);
  EXPECT_EQ(Wallet::Balance(), 600);
}

TEST_F(RewardFixture, OtherRewardsByID) {
  Load();
  RewardManager* rm = RewardManager::Instance;
  rm->_ID = 2;
  rm->OnEndRewardedAds();
  rm->OnEndRewardedAds();
  EXPECT_EQ(gl::Prefs::GetInt("unlock_level"), 2);
  EXPECT_FALSE(gl::Prefs::HasKey("Currency"));
  gl::Prefs::SetInt("unlock_level", INT32_MAX);
  rm->OnEndRewardedAds();
  EXPECT_EQ(gl::Prefs::GetInt("unlock_level"), INT32_MAX) << "saturates rather than wrapping";
  // Back to a small value, because at INT32_MAX a wrong increment by the IDs below would be hidden
  // by the saturation.
  gl::Prefs::SetInt("unlock_level", 2);

  auto before = gl::Prefs::Store().all();
  gl::LogCapture log;
  for (int id : {1, 5, -1}) {
    rm->_ID = id;
    rm->OnEndRewardedAds();
  }
  EXPECT_EQ(gl::Prefs::Store().all(), before);
  EXPECT_EQ(log.lines().size(), 1u) << "only the debug line of _ID 1";

  gl::Prefs::SetInt("Currency", 42);
  // Only the stored value was changed and no frame runs before the check, so the call itself must
  // bring the label up to date.
  rm->_ID = 3;
  rm->OnEndRewardedAds();
  EXPECT_EQ(Coins(), "42");
}

TEST_F(RewardFixture, FirstNetworkRewardReachesTheManagerThroughTheRelay) {
  Load();
  auto* relay = h.engine->FindPath("Panel")->GetComponent<RewaredAdsEvents>();
  // The relay starts listening somewhere between 54 and 66 frames after the load, about one second
  // in.
  Seconds(0.9);
  EXPECT_FALSE(relay->relaying());
  Seconds(0.2);
  ASSERT_TRUE(relay->relaying());
  EXPECT_EQ(gl::AdService::instance->earnedRewardListenerCount(), 1u);

  // The scene gives the manager _ID 0, so the 2 can only come from this press. It is set before
  // the ad ends, when the relay calls OnEndRewardedAds.
  ASSERT_TRUE(h.engine->FindPath("Panel/Watch")->GetComponent<gl::Button>()->Press());
  EXPECT_EQ(RewardManager::Instance->_ID, 2) << "IdSetter picked the button's reward";
  Seconds(15.1);
  EXPECT_EQ(gl::Prefs::GetInt("unlock_level"), 1);

  h.engine->FindPath("Panel")->SetActive(false);
  EXPECT_EQ(gl::AdService::instance->earnedRewardListenerCount(), 0u);
}

TEST_F(RewardFixture, SecondNetworkRewardGoesToTheManagerWhenThereIsOne) {
  const char* noManager = R"({"name": "Bare", "objects": [
    {"name": "Ads", "components": [{"type": "AdService"}]}]})";
  for (bool withManager : {true, false}) {
    SCOPED_TRACE(withManager);
    // Each pass gets its own engine and data folder, so the 500 of the first pass cannot show up
    // in the second, which expects 0.
    EngineHarness local{{}, true};
    std::ofstream(local.dataDir + "/ads.json") << R"({"primary": {"ready": false}})";
    ASSERT_TRUE(local.LoadSceneText(withManager ? kRewardScene : noManager, "Rewards"));
    if (withManager) RewardManager::Instance->_ID = 0;
    local.Frames(60);
    gl::AdService::instance->ShowRewardedVideo();
    local.Frames(16 * 60);
    EXPECT_EQ(gl::Prefs::GetInt("Currency"), withManager ? 500 : 0);
    int reloads = 0;
    // The frame limit leaves out loads made during the first 60 frames, before the video was asked
    // for.
    for (auto& e : gl::Transcript::Captured())
      reloads += e["ev"] == "ad" && e["request"] == "load_reward" && e["network"] == "secondary" &&
                 e["f"].get<int>() > 60;
    EXPECT_EQ(reloads, 1) << "the next reward video is loaded after delivery";
  }
}

TEST_F(RewardFixture, GatedPlacementAsksOnlyWhenTheRemoteKeyIsTrue) {
  Load();
  // The next test shows that an ungated request is accepted after the same 60 frames, so the
  // refusals here come from the key and not from an ad service that is still starting.
  h.Frames(60);
  EXPECT_FALSE(ShowGatedInterstitial(remote_keys::mode)) << "no value before a fetch";
  std::ofstream(h.dataDir + "/remote_config.json") << R"({"grivato_int_ad_mode": true})";
  gl::RemoteConfig::FetchAndActivate();
  h.Frames(gl::RemoteConfig::kFetchFrames);
  EXPECT_FALSE(ShowGatedInterstitial(remote_keys::fail_retry)) << "a key with no value";
  EXPECT_FALSE(ShowGatedInterstitial("")) << "a switched control with no key";
  // The transcript is not cleared, so this covers all three refusals. They come before the
  // accepted request, which leaves the service busy.
  int requests = 0;
  for (auto& e : gl::Transcript::Captured()) requests += e["ev"] == "ad" && e["request"] == "interstitial";
  EXPECT_EQ(requests, 0);
  EXPECT_TRUE(ShowGatedInterstitial(remote_keys::mode));
  EXPECT_TRUE(gl::AdService::instance->busy());
}

TEST_F(RewardFixture, UngatedPlacementAsksWithoutAnyRemoteValue) {
  Load();
  h.Frames(60);
  EXPECT_TRUE(ShowPlacementInterstitial());
  EXPECT_TRUE(gl::AdService::instance->busy());
}

TEST(AdPlacement, WithoutAdServiceNothingIsAsked) {
  EngineHarness h;
  EXPECT_FALSE(ShowPlacementInterstitial());
}

}  // namespace
