#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ContentManifest.h"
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

INSTANTIATE_TEST_SUITE_P(Scenes, RaceScene, ::testing::ValuesIn(content::TrackSceneNames()));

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

// Each race type that ends by finishing, set through the stored preferences and run under the
// autopilot: the player's race ends with "RACE COMPLETED" and Complete three seconds later; a
// time trial never ends by itself. Scene fields the garage does not store are set by the input
// script (a large checkpoint time, so the clock does not run out first).
struct RaceTypeRun {
  const char* scene;
  const char* raceType;  // empty: the scene's own
  int laps;
  const char* input;  // one input-script line, or empty
  double seconds;
  double completedAt;  // game time of "RACE COMPLETED"; 0: any time after the start; <0: never
};

void PrintTo(const RaceTypeRun& r, std::ostream* os) { *os << r.scene << " " << r.raceType; }

class RaceTypeEnd : public ::testing::TestWithParam<RaceTypeRun> {};

TEST_P(RaceTypeEnd, EndsAsItsTypeSays) {
  const RaceTypeRun& c = GetParam();
  std::string d = EngineHarness::MakeTempDir();
  std::string data = " --data-dir " + d;
  if (*c.raceType) {
    ASSERT_EQ(Gritline(std::string("prefs set RaceType --text ") + c.raceType + data), 0);
  }
  ASSERT_EQ(Gritline("prefs set Laps --int " + std::to_string(c.laps) + data), 0);
  std::string input;
  if (*c.input) {
    std::ofstream(d + "/in.jsonl") << c.input << "\n";
    input = " --input " + d + "/in.jsonl";
  }
  ASSERT_EQ(Gritline("--headless --autopilot --scene " + std::string(c.scene) + " --seconds " +
                     std::to_string(c.seconds) + " --seed 3" + data + input + " --transcript " + d +
                     "/t.jsonl --dump " + d + "/d.json"),
            0);
  double completedAt = -1, completeAt = -1;
  std::vector<std::string> states;
  int countdown = 0;
  for (auto& e : Lines(d + "/t.jsonl")) {
    if (e["ev"] == "text" && e["value"] == "RACE COMPLETED") completedAt = e["t"];
    if (e["ev"] == "text" && e["value"] == "GO!") ++countdown;
    if (e["ev"] == "race") {
      states.push_back(e["state"]);
      if (e["state"] == "Complete") completeAt = e["t"];
    }
  }
  std::ifstream in(d + "/d.json");
  gl::Json dump = gl::Json::parse(in);
  int laps = -2;
  float driftPoints = 0;
  bool started = false;
  for (auto& root : dump["objects"])
    Walk(root, [&](const gl::Json& o) {
      if (auto* s = ComponentOf(o, "RacerStats"); s && o.value("tag", "") == "Player") {
        laps = (*s)["laps"];
        driftPoints = (*s)["driftPoints"];
      }
      if (auto* rm = ComponentOf(o, "RaceManager")) started = (*rm)["raceStarted"];
    });
  EXPECT_TRUE(started);
  if (c.completedAt < 0) {
    EXPECT_EQ(completedAt, -1);
    EXPECT_EQ(states, std::vector<std::string>{"Racing"});
    EXPECT_EQ(countdown, 0);  // no countdown in a time trial
    EXPECT_GE(laps, 1);       // laps go on past the race's lap count
    return;
  }
  ASSERT_GT(completedAt, 7.0);
  if (c.completedAt > 0) {
    EXPECT_NEAR(completedAt, c.completedAt, 0.05);
  }
  EXPECT_NEAR(completeAt - completedAt, 3.0, 0.02);
  EXPECT_EQ(states, (std::vector<std::string>{"Racing", "Complete"}));
  // The autopilot flicks its car into slides through the bends of a drift race and holds
  // them, enough for the drift track's bronze.
  if (std::string(c.raceType) == "Drift" && c.scene == content::TrackWithRaceType("Drift")) {
    EXPECT_GE(driftPoints, 1000.f);
  }
}

// Every race scene with every race type that ends by finishing (the circuit runs above), and
// the time trial that never ends. Without a time limit a drift race ends with its last lap; the
// drift track's drift is its own 60-second timed one, from the start signal at 7 s.
std::vector<RaceTypeRun> EveryRaceSceneAndType() {
  static const char* kCheckpointTime =
      R"({"at": 0, "set": "RaceManager", "component": "RaceManager", )"
      R"("field": "initialCheckpointTime", "value": 600})";
  std::vector<RaceTypeRun> runs;
  for (const char* scene : content::TrackSceneNames()) {
    bool park = scene == content::TrackWithRaceType("Drift");
    runs.push_back({scene, "SpeedTrap", 1, "", 60, 0});
    runs.push_back({scene, "Checkpoints", 1, kCheckpointTime, 60, 0});
    runs.push_back({scene, "Drift", park ? 3 : 1, "", park ? 72.0 : 75.0, park ? 67.0 : 0});
    runs.push_back({scene, "TimeTrial", 1, "", 70, -1});
  }
  return runs;
}

INSTANTIATE_TEST_SUITE_P(Types, RaceTypeEnd, ::testing::ValuesIn(EveryRaceSceneAndType()),
                         [](const ::testing::TestParamInfo<RaceTypeRun>& p) {
                           return std::string(p.param.scene) + p.param.raceType;
                         });

// Pausing shows the pause panel and stops time; the restart control resumes first and reloads
// the race; the exit control loads the scene of the HUD's exit setting.
TEST(RaceHudControls, PauseRestartAndExit) {
  std::string d = EngineHarness::MakeTempDir();
  std::ofstream(d + "/in.jsonl") << R"({"at": 8, "key": "P"}
{"at": 9, "click": "Canvas/PausedPanel/Restart"}
{"at": 11, "set": "Canvas", "component": "RaceHud", "field": "exitScene", "value": "SampleEnd"}
{"at": 11.5, "click": "Canvas/RacingPanel/Pause"}
{"at": 12, "click": "Canvas/PausedPanel/Exit"}
)";
  ASSERT_EQ(
      Gritline("--headless --autopilot --scene DirtCircuit --seconds 13 --seed 3 --data-dir " + d +
               " --input " + d + "/in.jsonl --transcript " + d + "/t.jsonl"),
      0);
  std::vector<std::string> seen;
  for (auto& e : Lines(d + "/t.jsonl")) {
    if (e["ev"] == "race") seen.push_back("race " + e["state"].get<std::string>());
    if (e["ev"] == "timescale") seen.push_back("timescale " + std::to_string(int(e["value"])));
    if (e["ev"] == "scene") seen.push_back("scene " + e["name"].get<std::string>());
    if (e["ev"] == "active" && e["path"] == "Canvas/PausedPanel" && e["value"] == true)
      seen.push_back("paused panel");
  }
  // The P key; the restart; the pause button; the exit.
  std::vector<std::string> want = {"scene DirtCircuit", "race Racing",
                                   "race Paused",       "paused panel",
                                   "timescale 0",       "race Racing",
                                   "timescale 1",       "scene DirtCircuit",
                                   "race Racing",       "race Paused",
                                   "paused panel",      "timescale 0",
                                   "race Racing",       "timescale 1",
                                   "scene SampleEnd"};
  EXPECT_EQ(seen, want);
}

// Through the countdown a race clock that counts down shows the time it will start from, never
// a clock that has already run out.
TEST(RaceClock, ShowsItsStartingTimeBeforeTheStart) {
  struct Case {
    const char* scene;
    const char* raceType;
    const char* shown;
  };
  const std::string drift = content::TrackWithRaceType("Drift");
  for (const Case& c : {Case{"DirtCircuit", "Checkpoints", "Time left 00:18:50"},
                        Case{drift.c_str(), "Drift", "Time left 01:00:00"}}) {
    std::string d = EngineHarness::MakeTempDir();
    std::string data = " --data-dir " + d;
    ASSERT_EQ(Gritline(std::string("prefs set RaceType --text ") + c.raceType + data), 0);
    ASSERT_EQ(Gritline("--headless --autopilot --scene " + std::string(c.scene) +
                       " --seconds 7.5 --seed 3" + data + " --transcript " + d + "/t.jsonl"),
              0);
    std::vector<std::string> beforeGo;
    bool go = false;
    for (auto& e : Lines(d + "/t.jsonl")) {
      if (e["ev"] != "text") continue;
      go |= e["value"] == "GO!";
      if (!go && e["path"] == "Canvas/RacePanel/TimeLeft") beforeGo.push_back(e["value"]);
    }
    EXPECT_EQ(beforeGo, std::vector<std::string>{c.shown}) << c.scene << " " << c.raceType;
  }
}
