/*
 * Each test starts the game binary as a separate headless process with scripted input, then judges
 * the run by two files it leaves behind, a transcript and an analytics log. RunDemo launches it
 * and loads both files into a DemoRun, which the tests search for events and their times. The two
 * runs differ in one remote config key, so together they show the gated control with the key on
 * and off.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "support/EngineHarness.h"

namespace {

// A file that cannot be opened gives an empty list, so it shows up later as events not found.
std::vector<gl::Json> ReadJsonLines(const std::string& path) {
  std::vector<gl::Json> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) out.push_back(gl::Json::parse(line));
  return out;
}

struct DemoRun {
  std::vector<gl::Json> transcript;
  std::vector<gl::Json> analytics;
  // Returns the first match in file order, or null. The pointer leads into transcript, so it is
  // good only while this DemoRun lives. An empty key2 drops the second condition.
  const gl::Json* Find(const std::string& ev, const std::string& key, const std::string& value,
                       const std::string& key2 = "", const std::string& value2 = "") const {
    for (auto& e : transcript)
      if (e["ev"] == ev && e.contains(key) && e[key] == value &&
          (key2.empty() || (e.contains(key2) && e[key2] == value2)))
        return &e;
    return nullptr;
  }
  // A missing event gives -1, which no expected time equals, so the check fails without following
  // a null pointer.
  double Rt(const gl::Json* e) const { return e ? (*e)["rt"].get<double>() : -1; }
};

DemoRun RunDemo(bool remoteKeyOn) {
  std::string dir = EngineHarness::MakeTempDir();
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // game starts.
  if (remoteKeyOn) std::ofstream(dir + "/remote_config.json") << R"({"grivato_int_ad_mode": true})";
  std::string cmd = std::string(GRITLINE_BINARY) +
                    " --headless --scene ServicesDemo --seconds 34 --seed 1 --data-dir " + dir +
                    " --input " GRITLINE_TEST_FIXTURES "/services_demo.input.jsonl --transcript " +
                    dir + "/t.jsonl 2>/dev/null";
  // An ASSERT needs a void function, so a failed launch is only recorded here and the files are
  // still read.
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  return {ReadJsonLines(dir + "/t.jsonl"), ReadJsonLines(dir + "/analytics.jsonl")};
}

TEST(ServicesDemoScenario, NoticesWaitsRewardAndAnalytics) {
  DemoRun r = RunDemo(true);

  // Reward: notice at the press, the video 5 s later, the notice gone 0.05 s after that, and
  // the reward once the 10 s countdown is over.
  auto* rewardNotice = r.Find("active", "path", "Ads/AdCanvas/RewardNotice");
  auto* rewardShown = r.Find("ad", "request", "reward", "result", "shown");
  auto* watched = r.Find("ad", "request", "reward", "result", "watched");
  ASSERT_TRUE(rewardNotice && rewardShown && watched);
  EXPECT_DOUBLE_EQ(r.Rt(rewardNotice), 1.0);
  EXPECT_DOUBLE_EQ(r.Rt(rewardShown), 6.0);
  EXPECT_DOUBLE_EQ(r.Rt(watched), 16.0);
  auto* currency = r.Find("prefs", "key", "Currency");
  ASSERT_TRUE(currency);
  EXPECT_EQ((*currency)["value"], 500);
  auto* coins = r.Find("text", "path", "Canvas/Coins");
  ASSERT_TRUE(coins);
  EXPECT_EQ((*coins)["value"], "500");

  // Interstitial: ad break at 17, the ad at 18, the notice gone at 18.5; the close button does
  // nothing before 21 and closes the ad after.
  int notices = 0, shown = 0, closed = 0;
  std::vector<double> closedAt;
  for (auto& e : r.transcript) {
    if (e["ev"] != "ad" || e["request"] != "interstitial") continue;
    notices += e["result"] == "notice";
    shown += e["result"] == "shown";
    if (e["result"] == "closed") closedAt.push_back(e["rt"]);
  }
  closed = static_cast<int>(closedAt.size());
  EXPECT_EQ(notices, 2) << "the plain control and the gated one with its key on";
  EXPECT_EQ(shown, 2);
  ASSERT_EQ(closed, 2);
  EXPECT_DOUBLE_EQ(closedAt[0], 22.0);
  // Find stops at the first of the two shown ads, so 18 is the plain first one's time.
  EXPECT_DOUBLE_EQ(r.Rt(r.Find("ad", "request", "interstitial", "result", "shown")), 18.0);

  // App-open: the first return loads one, the second shows it.
  auto* appOpen = r.Find("ad", "request", "app_open", "result", "shown");
  ASSERT_TRUE(appOpen);
  EXPECT_DOUBLE_EQ(r.Rt(appOpen), 32.0);
  EXPECT_TRUE(r.Find("ad", "request", "app_open", "result", "closed"));

  std::vector<std::string> names;
  for (auto& a : r.analytics) {
    names.push_back(a["name"]);
    EXPECT_EQ(a["session"], 1);
  }
  // Comparing whole lists checks order and count as well as the names.
  EXPECT_EQ(names, (std::vector<std::string>{"Grivato_Unlock_byad_0", "Grivato_Level_seletion_",
                                             "Grivato_Dirt_Mode_Selected"}));
  int analyticsEvents = 0;
  for (auto& e : r.transcript) analyticsEvents += e["ev"] == "analytics";
  EXPECT_EQ(analyticsEvents, 3);
}

TEST(ServicesDemoScenario, WithoutTheRemoteKeyTheGatedControlAsksForNothing) {
  DemoRun r = RunDemo(false);
  int notices = 0;
  for (auto& e : r.transcript)
    notices += e["ev"] == "ad" && e["request"] == "interstitial" && e["result"] == "notice";
  // Only the plain control is left to give a notice, against two with the key on.
  EXPECT_EQ(notices, 1);
}

}  // namespace
