/*
 * Runs the advertising service inside a live engine and checks what each request leads to. The
 * fixture writes the settings file, loads a scene holding the service and steps frames until ads
 * are ready; a test then makes a request, steps time and reads the outcome from the `ad` events in
 * the captured transcript, next to the active flags of the panels. The service instance, the
 * transcript and the prefs are reached through statics, so the order of setup, request and reading
 * matters. The network's fill rate and the settings parser are also tested directly, without a
 * scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/services/AdService.h"
#include "platform/services/LargeBanner.h"
#include "support/EngineHarness.h"

namespace {

// A scene with AdService in a fresh data directory, ads.json as given.
struct AdFixture {
  EngineHarness h{{}, true};
  gl::AdService* ads = nullptr;
  explicit AdFixture(const std::string& adsJson = "", const std::string& scene = "Lobby") {
    // The settings have to be on disk before the scene loads, because the service in that scene
    // picks them up. An empty argument writes no file and leaves the defaults in force.
    if (!adsJson.empty()) std::ofstream(h.dataDir + "/ads.json") << adsJson;
    // EXPECT rather than ASSERT, since a fatal assertion returns from its function and cannot be
    // used in a constructor.
    EXPECT_TRUE(h.LoadSceneText(
        R"({"name": ")" + scene +
            R"(", "objects": [{"name": "Ads", "components": [{"type": "AdService"}]}]})",
        scene));
    ads = gl::AdService::instance;
    h.Frames(60);  // both networks answer their first loads
  }
  // `ad` events of one request, as their results.
  std::vector<std::string> Results(const std::string& request) const {
    // Results keep the order in which they were recorded, so a test can compare a request's whole
    // history or just its first or last entry.
    std::vector<std::string> out;
    for (auto& e : gl::Transcript::Captured())
      if (e["ev"] == "ad" && e["request"] == request) out.push_back(e["result"]);
    return out;
  }
  // Real time of the first matching event. With no match it gives -1, which lies far from the
  // delays the tests expect, so a missing event fails the comparison.
  double RealTimeOf(const std::string& request, const std::string& result) const {
    for (auto& e : gl::Transcript::Captured())
      if (e["ev"] == "ad" && e["request"] == request && e["result"] == result) return e["rt"];
    return -1;
  }
  // Steps at 60 frames to the second. Adding 0.5 before the cast rounds to the nearest frame, so a
  // product that lands a hair under a whole number does not lose one.
  void Seconds(double s) { h.Frames(static_cast<int>(s * 60 + 0.5)); }
};

// Timeline from the request: the notice is up at 0 s, the advertisement shows at 1 s, the notice
// is gone by 1.5 s, a press at 3.5 s (2.5 s on screen) is refused, and one at 4.6 s (3.6 s on
// screen) closes it.
TEST(AdService, InterstitialShowsAfterTheNoticeAndClosesOnlyAfterThreeSeconds) {
  AdFixture f;
  ASSERT_NE(f.ads, nullptr);
  double asked = gl::Time::realtimeAsDouble();
  f.ads->ShowInterstitial();
  EXPECT_TRUE(f.ads->adBreakNotice()->activeSelf());
  f.Seconds(1);
  ASSERT_TRUE(f.ads->interstitialAd()->gameObject()->activeInHierarchy());
  EXPECT_NEAR(f.RealTimeOf("interstitial", "shown") - asked, 1.0, 1e-6);
  f.Seconds(0.5);
  EXPECT_FALSE(f.ads->adBreakNotice()->activeSelf());
  auto* close = f.ads->interstitialAd()->closeButton.get();
  f.Seconds(2);
  EXPECT_FALSE(close->Press()) << "closed before 3 s";
  // The second request is answered with "busy" and leaves the running advertisement alone: the
  // close button still works on the first one's schedule.
  f.ads->ShowInterstitial();  // another while one is on screen
  f.Seconds(1.1);
  EXPECT_TRUE(close->Press());
  EXPECT_FALSE(f.ads->interstitialAd()->gameObject()->activeSelf());
  EXPECT_EQ(f.Results("interstitial"),
            (std::vector<std::string>{"notice", "shown", "busy", "closed"}));
}

// Covers advertising turned off, no connection, and networks that cannot deliver. In each case
// neither panel may open.
TEST(AdService, RequestsDoNothingWhenAdvertisingIsOffOrNothingIsReady) {
  struct Case {
    const char* adsJson;
    const char* interstitial;
    const char* reward;
  };
  const Case cases[] = {
      {R"({"enabled": false})", "disabled", "disabled"},
      {R"({"connected": false})", "not_loaded", "offline"},
      {R"({"primary": {"ready": false}, "secondary": {"fillRate": 0}})", "not_loaded", "no_fill"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.adsJson);
    AdFixture f(c.adsJson);
    f.ads->ShowInterstitial();
    f.ads->ShowRewardedVideo();
    // Long enough for a reward request to give up on loading. Its last result is the one compared,
    // as it may record others on the way, while the interstitial must have recorded exactly one.
    f.Seconds(12);
    EXPECT_EQ(f.Results("interstitial"), std::vector<std::string>{c.interstitial});
    EXPECT_EQ(f.Results("reward").back(), c.reward);
    EXPECT_FALSE(f.ads->interstitialAd()->gameObject()->activeSelf());
    EXPECT_FALSE(f.ads->rewardVideoAd()->gameObject()->activeSelf());
  }
}

// The notice lasts 5 s and the video 10 s. The steps stop at 14.9 s, where nothing is earned yet,
// and at 15.1 s, where the listener has run exactly once.
TEST(AdService, RewardVideoOfTheFirstNetworkCallsTheEarnedRewardList) {
  AdFixture f;
  int earned = 0;
  f.ads->AddEarnedRewardListener([&] { ++earned; });
  double asked = gl::Time::realtimeAsDouble();
  f.ads->ShowRewardedVideo();
  EXPECT_TRUE(f.ads->rewardNotice()->activeSelf());
  f.Seconds(5.1);
  EXPECT_FALSE(f.ads->rewardNotice()->activeSelf());
  EXPECT_NEAR(f.RealTimeOf("reward", "shown") - asked, 5.0, 1e-6);
  f.Seconds(9.8);
  EXPECT_EQ(earned, 0);
  f.Seconds(0.2);
  EXPECT_EQ(earned, 1);
  EXPECT_EQ(f.Results("reward"), (std::vector<std::string>{"notice", "shown", "watched"}));
}

TEST(AdService, ASkippedRewardVideoGrantsNothing) {
  AdFixture f;
  int earned = 0;
  f.ads->AddEarnedRewardListener([&] { ++earned; });
  f.ads->ShowRewardedVideo();
  // Nine seconds after the request is 4 s into the video, so the press below skips it. The further
  // 12 s go past the 15 s mark where the full video would have paid out, which proves the reward
  // is dropped and not just delayed.
  f.Seconds(9);
  ASSERT_TRUE(f.ads->rewardVideoAd()->closeButton->Press());
  f.Seconds(12);
  EXPECT_EQ(earned, 0);
  EXPECT_EQ(f.Results("reward").back(), "skipped");
  EXPECT_FALSE(f.ads->busy());
}

// A full-screen advertisement owns the back key from the request until it closes: the game's
// reads never see the key, not even in the frame whose press closed the advertisement, and the
// key does what the advertisement's close button would.
TEST(AdService, TheBackKeyBelongsToTheAdvertisementOnScreen) {
  struct Case {
    const char* what;
    const char* adsJson;
    const char* request;
    double pressAt;    // seconds after the request
    const char* last;  // the request's last result once the key was pressed
    bool busyAfter;
  };
  // Neither network can deliver with these settings, which keeps the reward request in its loading
  // stage long enough for the key to cancel it.
  const char* noReward = R"({"primary": {"ready": false}, "secondary": {"fillRate": 0}})";
  // Press times follow from the stages: an interstitial shows at 1 s and can be closed from 4 s,
  // so 2 s is too early and 4.5 s is not; a reward video starts at 5 s, so 2 s falls in the notice
  // and 8 s in the video.
  const Case cases[] = {
      {"interstitial notice", "", "interstitial", 0.5, "notice", true},
      {"interstitial not yet closable", "", "interstitial", 2, "shown", true},
      {"interstitial closable", "", "interstitial", 4.5, "closed", false},
      {"reward notice", "", "reward", 2, "notice", true},
      {"reward video", "", "reward", 8, "skipped", false},
      {"reward still loading", noReward, "reward", 1, "cancelled", false},
      {"app-open", "", "app_open", 0.5, "closed", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AdFixture f(c.adsJson);
    gl::InputState& in = f.h.engine->input();
    int earned = 0;
    f.ads->AddEarnedRewardListener([&] { ++earned; });
    if (std::string(c.request) == "interstitial") f.ads->ShowInterstitial();
    if (std::string(c.request) == "reward") f.ads->ShowRewardedVideo();
    if (std::string(c.request) == "app_open") {
      // An app-open advertisement is loaded on demand, so it gets a second to arrive before it is
      // shown; the press time counts from the showing.
      f.ads->LoadAppOpenAd();
      f.Seconds(1);
      f.ads->ShowAppOpenAdIfLoaded();
    }
    EXPECT_TRUE(in.backKeyTaken());
    f.Seconds(c.pressAt);
    in.SetKey(gl::kBackKey, true);
    f.h.Frames(1);
    // Checked after the frame that handled the press. In the closing cases the advertisement has
    // already gone by then, yet the game must still not see that press.
    EXPECT_FALSE(in.GetKeyDown(gl::kBackKey));
    in.SetKey(gl::kBackKey, false);
    f.h.Frames(1);
    EXPECT_EQ(f.Results(c.request).back(), c.last);
    EXPECT_EQ(f.ads->busy(), c.busyAfter);
    EXPECT_EQ(in.backKeyTaken(), c.busyAfter);
    f.Seconds(20);  // whatever was left plays out; an interstitial waits for its close button
    if (f.ads->interstitialAd()->playing()) f.ads->interstitialAd()->Close();
    // Only the press during the reward notice leaves the video to play to its end, so that is the
    // one case that earns. The skipped and cancelled ones must stay at zero even after the extra
    // 20 s.
    EXPECT_EQ(earned, std::string(c.what) == "reward notice" ? 1 : 0);
    EXPECT_FALSE(in.backKeyTaken());
    // The key was released earlier, so this counts as a new press, and with no advertisement left
    // it has to reach the game.
    in.SetKey(gl::kBackKey, true);
    f.h.Frames(1);
    EXPECT_TRUE(in.GetKeyDown(gl::kBackKey)) << "the game has the key again";
    in.SetKey(gl::kBackKey, false);
  }
}

TEST(AdService, AppOpenOnReturnToTheForeground) {
  struct Case {
    const char* scene;
    const char* adsJson;
    int unlock;
    const char* result;
  };
  const Case cases[] = {
      {"Lobby", "", 0, "shown"},
      {"SplashScreen", "", 0, "splash_scene"},
      {"Lobby", "", 1, "unlocked"},
      {"Lobby", R"({"connected": false})", 0, "offline"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene + std::string(" ") + c.adsJson + std::to_string(c.unlock));
    AdFixture f(c.adsJson, c.scene);
    // Written in every case, 0 included, so the offline case does not depend on what the unlocked
    // case before it stored.
    gl::Prefs::SetInt("ADSUNLOCK", c.unlock);
    // Loads the advertisement by hand instead of waiting for frames, so that scene, unlock and
    // connection decide the result.
    f.ads->primary().BeginLoad(gl::AdFormat::AppOpen);
    f.ads->primary().FinishLoad(gl::AdFormat::AppOpen);
    // Drops the events of start-up, so the first app-open result found below belongs to the return
    // to the foreground.
    gl::Transcript::ClearCaptured();
    f.h.engine->SetFocus(false);
    f.h.engine->SetFocus(true);
    EXPECT_EQ(f.Results("app_open").front(), c.result);
    EXPECT_EQ(f.ads->appOpenAd()->gameObject()->activeSelf(), std::string(c.result) == "shown");
  }
}

TEST(AdService, LargeBannerFollowsItsPanelsUnlessUnlocked) {
  AdFixture f;
  auto* panel = f.h.engine->CreateGameObject("Panel");
  panel->AddComponent<gl::LargeBanner>();
  gl::GameObject* banner = f.h.engine->FindPath("Ads/AdCanvas/LargeBanner");
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->activeSelf());
  panel->SetActive(false);
  EXPECT_FALSE(banner->activeSelf());
  // Set while the panel is hidden, so the check is that showing the panel again respects the
  // unlock.
  gl::Prefs::SetInt("ADSUNLOCK", 1);
  panel->SetActive(true);
  EXPECT_FALSE(banner->activeSelf());
}

// The first service outlives the scene it came from. The second scene brings its own copy, and
// afterwards the instance pointer is unchanged and a search finds a single service.
TEST(AdService, ALaterCopyDestroysItselfAndTheFirstKeepsServing) {
  AdFixture f;
  gl::AdService* first = f.ads;
  f.h.LoadSceneText(
      R"({"name": "y", "objects": [{"name": "Ads", "components": [{"type": "AdService"}]}]})",
      "Other");
  f.h.Frames(1);
  EXPECT_EQ(gl::AdService::instance, first);
  EXPECT_EQ(f.h.engine->FindObjectsOfType<gl::AdService>().size(), 1u);
}

// Filling is deterministic, not random: at a rate of 0.5 the first load fails, the second fills,
// and so on in turn. Consume after each round leaves the slot free, so the next BeginLoad is
// accepted.
TEST(AdNetwork, FillsEvenlyAtItsFillRate) {
  gl::AdNetwork n;
  n.fillRate = 0.5f;
  std::vector<bool> fills;
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(n.BeginLoad(gl::AdFormat::Interstitial));
    fills.push_back(n.FinishLoad(gl::AdFormat::Interstitial));
    n.Consume(gl::AdFormat::Interstitial);
  }
  EXPECT_EQ(fills, (std::vector<bool>{false, true, false, true, false, true}));
}

// Three faults give three log lines: a string where a bool belongs, a fill rate of 2, and a number
// where an object belongs. Each affects its own setting only.
TEST(AdsConfig, BadValuesLogAndKeepTheDefaults) {
  gl::LogCapture log;
  auto c = gl::AdsConfig::FromJson(
      gl::Json::parse(R"({"enabled": "yes", "primary": {"fillRate": 2}, "secondary": 3})"),
      "ads.json");
  EXPECT_TRUE(c.enabled);
  EXPECT_FLOAT_EQ(c.primary.fillRate, 1.f);
  EXPECT_TRUE(c.secondary.ready);
  EXPECT_EQ(log.Count("ads.json: $"), 3);
}

}  // namespace

// The house-ad panels are a template file; without it the service says so once and its ads
// still finish, panel-less, instead of crashing.
TEST(AdService, MissingHouseAdTemplateIsNamedAndAdsStillFinish) {
  std::string dir = EngineHarness::MakeTempDir();
  // The asset directory gets just the layers and an empty scene list, so the house-ad template
  // cannot be found.
  std::filesystem::copy_file(std::string(GRITLINE_TEST_FIXTURES) + "/race_assets/layers.json",
                             dir + "/layers.json");
  std::ofstream(dir + "/build.json") << R"({"scenes": []})";
  gl::EngineOptions o;
  o.assetDir = dir;
  gl::LogCapture log;
  EngineHarness h(o, true);
  ASSERT_TRUE(h.LoadSceneText(
      R"({"name": "Lobby", "objects": [{"name": "Ads", "components": [{"type": "AdService"}]}]})",
      "Lobby"));
  EXPECT_TRUE(log.Contains("AdService: no house ads, templates/ui/HouseAds.json is missing"));
  h.Frames(60);
  ASSERT_NE(gl::AdService::instance, nullptr);
  EXPECT_EQ(h.engine->FindPath("Ads/AdCanvas"), nullptr);
  gl::AdService::instance->ShowInterstitial();
  // Two seconds cover the notice and the end of the advertisement. Without panels there is no
  // close button to press, so it has to reach "closed" by itself.
  h.Frames(120);
  bool closed = false;
  for (auto& e : gl::Transcript::Captured())
    closed =
        closed || (e["ev"] == "ad" && e["request"] == "interstitial" && e["result"] == "closed");
  EXPECT_TRUE(closed);
}

namespace {

// Builds a flat JSON object; n = 2 with "true" gives {"k0": true, "k1": true}. The value is
// inserted as raw JSON, so a string value would need its own quotes.
std::string ManyKeys(int n, const char* value) {
  std::string s = "{";
  for (int i = 0; i < n; ++i) s += (i ? ", \"k" : "\"k") + std::to_string(i) + "\": " + value;
  return s + "}";
}

}  // namespace

// Stray keys are counted in one line however many there are; a file over the cap is ignored
// whole with one line and the defaults stand.
TEST(AdsConfig, UnknownKeysWarnOnceAndOversizedFilesAreIgnored) {
  std::string dir = EngineHarness::MakeTempDir();
  EngineHarness h;
  gl::LogCapture log;
  auto c = gl::AdsConfig::FromJson(gl::Json::parse(R"({"enabled": false, "x": 1, "y": 2,
      "primary": {"ready": false, "z": 3}})"),
                                   "ads.json");
  EXPECT_FALSE(c.enabled);
  EXPECT_FALSE(c.primary.ready);
  EXPECT_TRUE(log.Contains("ads.json: $: 2 unknown key(s), the first \"x\""));
  EXPECT_TRUE(log.Contains("ads.json: $.primary: 1 unknown key(s), the first \"z\""));

  log.Clear();
  // 200 keys stay below the 256 at which the service ignores the settings file, so this reaches
  // the unknown-key count and not that limit.
  std::ofstream(dir + "/many.json") << ManyKeys(200, "true");
  gl::AdsConfig::Load(dir + "/many.json");
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Contains("200 unknown key(s)"));

  log.Clear();
  // The padding alone is as long as the cap, so the text around it pushes the file over. It is
  // valid JSON that turns advertising off, so finding it still enabled shows that nothing was
  // taken from the file.
  std::string huge =
      R"({"enabled": false, "pad": ")" + std::string(gl::AdsConfig::kMaxBytes, 'x') + "\"}";
  std::ofstream(dir + "/huge.json") << huge;
  EXPECT_TRUE(gl::AdsConfig::Load(dir + "/huge.json").enabled);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Contains("huge.json: larger than 1 MB; it is ignored"));
}
