#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "support/EngineHarness.h"

// Each race scene after the garage has stored its settings: the settings are taken over and the
// grid holds the right racers, named, marked and tagged.
namespace {
int Gritline(const std::string& args) {
  std::string cmd = std::string(GRITLINE_BINARY) + " " + args + " >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
  return WEXITSTATUS(status);
}
std::vector<gl::Json> Lines(const std::string& path) {
  std::vector<gl::Json> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) out.push_back(gl::Json::parse(line));
  return out;
}
void Walk(const gl::Json& obj, const std::function<void(const gl::Json&)>& fn) {
  fn(obj);
  if (obj.contains("children"))
    for (auto& ch : obj["children"]) Walk(ch, fn);
}
const gl::Json* ComponentOf(const gl::Json& obj, const std::string& type) {
  if (obj.contains("components"))
    for (auto& c : obj["components"])
      if (c["type"] == type) return &c;
  return nullptr;
}
}  // namespace

class RaceScene : public ::testing::TestWithParam<const char*> {};

TEST_P(RaceScene, TakesOverStoredSettings) {
  std::string scene = GetParam();
  std::string d = EngineHarness::MakeTempDir();
  std::string data = " --data-dir " + d;
  ASSERT_EQ(Gritline("prefs set RaceType --text Elimination" + data), 0);
  ASSERT_EQ(Gritline("prefs set Opponents --int 4" + data), 0);
  ASSERT_EQ(Gritline("prefs set Laps --int 2" + data), 0);
  ASSERT_EQ(Gritline("prefs set AiDifficulty --text Hard" + data), 0);
  ASSERT_EQ(Gritline("prefs set PlayerName --text Ann" + data), 0);
  ASSERT_EQ(Gritline("prefs set PlayerVehicle --text Sprinter" + data), 0);
  ASSERT_EQ(Gritline("--headless --scene " + scene + " --seconds 5 --seed 11" + data +
                     " --transcript " + d + "/t.jsonl --dump " + d + "/d.json"),
            0);

  std::set<std::string> logs;
  std::vector<std::string> states;
  for (auto& e : Lines(d + "/t.jsonl")) {
    if (e["ev"] == "log") {
      logs.insert(e["msg"].get<std::string>());
      // The sounds manager writes its switch lines at error level on purpose.
      if (e["msg"] != "Sounds ON") {
        EXPECT_NE(e["level"], "error") << e.dump();
      }
    }
    if (e["ev"] == "race") states.push_back(e["state"]);
  }
  for (const char* line :
       {"RacePrefsLoader: RaceType = Elimination", "RacePrefsLoader: Opponents = 4",
        "RacePrefsLoader: Laps = 2", "RacePrefsLoader: AiDifficulty = Hard",
        "RacePrefsLoader: PlayerName = Ann", "RacePrefsLoader: PlayerVehicle = Sprinter"})
    EXPECT_TRUE(logs.count(line)) << line;
  EXPECT_EQ(states, std::vector<std::string>{"Racing"});

  std::ifstream in(d + "/d.json");
  gl::Json dump = gl::Json::parse(in);
  std::set<std::string> opponentNames;
  int racers = 0, markers = 0, tags = 0;
  std::string playerName, playerObject;
  for (auto& root : dump["objects"])
    Walk(root, [&](const gl::Json& o) {
      if (auto* stats = ComponentOf(o, "RacerStats")) {
        ++racers;
        std::string name = o["name"];
        EXPECT_EQ(name.find("(Clone)"), std::string::npos) << name;
        if (o.value("tag", "") == "Player") {
          playerName = (*stats)["racerName"];
          playerObject = name;
        } else {
          opponentNames.insert((*stats)["racerName"].get<std::string>());
          EXPECT_EQ((*ComponentOf(o, "AiDriver"))["difficulty"], "Hard");
        }
      }
      if (ComponentOf(o, "RacerMarker")) {
        ++markers;
        EXPECT_TRUE((*ComponentOf(o, "RacerMarker"))["racer"].is_object());
      }
      if (ComponentOf(o, "RacerNameTag")) ++tags;
      if (auto* rm = ComponentOf(o, "RaceManager")) {
        EXPECT_EQ((*rm)["_raceType"], "Elimination");
        EXPECT_EQ((*rm)["totalRacers"], 5);
        EXPECT_EQ((*rm)["totalLaps"], 2);
        EXPECT_EQ((*rm)["timerType"], "CountDown");
        EXPECT_EQ((*rm)["eliminationCounter"], 30);
      }
    });
  EXPECT_EQ(racers, 5);
  EXPECT_EQ(opponentNames.size(), 4u);  // named, and no two alike
  EXPECT_FALSE(opponentNames.count(""));
  EXPECT_EQ(playerName, "Ann");
  EXPECT_EQ(playerObject, "Sprinter");
  EXPECT_EQ(markers, 5);
  EXPECT_EQ(tags, 4);
}

INSTANTIATE_TEST_SUITE_P(Scenes, RaceScene,
                         ::testing::Values("DirtCircuit", "SnowCircuit", "QuarryLoop"));

// A one-lap circuit under the autopilot: the player's finish shows "RACE COMPLETED", the state
// reaches Complete three seconds later and the lap is stored as the track's best.
TEST_P(RaceScene, AutopilotCircuitEndsComplete) {
  std::string scene = GetParam();
  std::string d = EngineHarness::MakeTempDir();
  std::string data = " --data-dir " + d;
  ASSERT_EQ(Gritline("prefs set Laps --int 1" + data), 0);
  ASSERT_EQ(Gritline("prefs set RaceType --text Circuit" + data), 0);
  ASSERT_EQ(Gritline("--headless --autopilot --scene " + scene + " --seconds 60 --seed 2" + data +
                     " --transcript " + d + "/t.jsonl"),
            0);
  double completedAt = -1, completeAt = -1;
  bool best = false;
  for (auto& e : Lines(d + "/t.jsonl")) {
    if (e["ev"] == "text" && e["value"] == "RACE COMPLETED") completedAt = e["t"];
    if (e["ev"] == "race" && e["state"] == "Complete") completeAt = e["t"];
    if (e["ev"] == "prefs" && e["key"] == "BestTimeFloat" + scene) best = true;
  }
  ASSERT_GT(completedAt, 7.0) << scene;
  EXPECT_NEAR(completeAt - completedAt, 3.0, 0.02);
  EXPECT_TRUE(best);
}
