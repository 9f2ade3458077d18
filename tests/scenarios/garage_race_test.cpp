#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ContentManifest.h"
#include "platform/core/Json.h"
#include "support/EngineHarness.h"

namespace {

std::vector<gl::Json> RunGame(const std::string& dir, const std::string& input, double seconds,
                              const std::string& extra = "") {
  std::string cmd = std::string(GRITLINE_BINARY) + " --headless --seed 1 --scene MainMenu " +
                    extra + " --seconds " + std::to_string(seconds) + " --data-dir " + dir +
                    " --input " + GRITLINE_TEST_FIXTURES "/" + input + " --transcript " + dir +
                    "/t.jsonl 2>/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  std::vector<gl::Json> events;
  std::ifstream in(dir + "/t.jsonl");
  for (std::string line; std::getline(in, line);) events.push_back(gl::Json::parse(line));
  return events;
}

bool Logged(const std::vector<gl::Json>& events, const std::string& msg) {
  for (const gl::Json& e : events)
    if (e["ev"] == "log" && e["msg"] == msg) return true;
  return false;
}

// The player adjusts the first track's settings and presses RACE: the loading bar fills and
// loads that track's race, which takes over exactly the settings on the panel. The race type
// and difficulty counters start at 1 whatever the track showed.
TEST(GarageRaceScenario, AdjustedSettingsReachTheRace) {
  std::string dir = EngineHarness::MakeTempDir();
  std::vector<gl::Json> events = RunGame(dir, "garage_play.input.jsonl", 5);
  std::vector<std::string> scenes;
  for (const gl::Json& e : events)
    if (e["ev"] == "scene") scenes.push_back(e["name"]);
  EXPECT_EQ(scenes, (std::vector<std::string>{"MainMenu", content::TrackScenes().at(0)}));
  EXPECT_TRUE(Logged(events, "RacePrefsLoader: PlayerVehicle = Rover"));
  EXPECT_TRUE(Logged(events, "RacePrefsLoader: RaceType = LapKnockout"));
  EXPECT_TRUE(Logged(events, "RacePrefsLoader: Laps = 2"));
  EXPECT_TRUE(Logged(events, "RacePrefsLoader: Opponents = 3"));
  EXPECT_TRUE(Logged(events, "RacePrefsLoader: AiDifficulty = Meduim"));
  bool barShown = false;
  for (const gl::Json& e : events)
    barShown |= e["ev"] == "active" && e["path"] == "Canvas/LoadingRightSide" && e["value"] == true;
  EXPECT_TRUE(barShown);
}

// The main panel's CAREER button leads into the career: its loading bar fills and loads the
// terrain choice.
TEST(GarageRaceScenario, CareerLeadsToTheTerrainChoice) {
  std::string dir = EngineHarness::MakeTempDir();
  std::vector<gl::Json> events = RunGame(dir, "garage_career.input.jsonl", 4);
  std::vector<std::string> scenes;
  for (const gl::Json& e : events)
    if (e["ev"] == "scene") scenes.push_back(e["name"]);
  EXPECT_EQ(scenes, (std::vector<std::string>{"MainMenu", "ModeSelection"}));
}

// The whole loop: buy the second track, set its race to one lap of a circuit against one
// opponent, race it on the autopilot and exit back to the garage with the prize paid.
TEST(GarageRaceScenario, BuyATrackRaceItAndComeBackPaid) {
  std::string dir = EngineHarness::MakeTempDir();
  ASSERT_EQ(std::system((std::string(GRITLINE_BINARY) +
                         " prefs set Currency --int 5000 --data-dir " + dir + " >/dev/null 2>&1")
                            .c_str()),
            0);
  std::vector<gl::Json> events = RunGame(dir, "garage_loop.input.jsonl", 80, "--autopilot");
  std::vector<std::string> scenes;
  std::vector<int> balances;
  for (const gl::Json& e : events) {
    if (e["ev"] == "scene") scenes.push_back(e["name"]);
    if (e["ev"] == "prefs" && e["key"] == "Currency") balances.push_back(e["value"]);
  }
  EXPECT_EQ(scenes,
            (std::vector<std::string>{"MainMenu", content::TrackScenes().at(1), "MainMenu"}));
  ASSERT_EQ(balances.size(), 2u);
  EXPECT_EQ(balances[0], 3000) << "the track's price paid";
  EXPECT_GT(balances[1], balances[0]) << "the race's prize paid";
  EXPECT_TRUE(Logged(events, "RacePrefsLoader: RaceType = Circuit"));
  EXPECT_TRUE(Logged(events, "RacePrefsLoader: Laps = 1"));
  EXPECT_TRUE(Logged(events, "RacePrefsLoader: Opponents = 1"));
  bool owned = false;
  for (const gl::Json& e : events)
    owned |=
        e["ev"] == "prefs" && e["key"] == content::Records("tracks")[1]["name"] && e["value"] == 1;
  EXPECT_TRUE(owned);
}

}  // namespace
