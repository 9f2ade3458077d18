#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "support/EngineHarness.h"

// Headless autopilot runs of DirtCircuit: an elimination race and a lap-knockout race to their
// end, a time trial whose ghost appears at the first lap end and again after a relaunch, and a
// finished race that replays by itself.
namespace {
int Gritline(const std::string& args) {
  std::string cmd = std::string(GRITLINE_BINARY) + " " + args + " >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
  return WEXITSTATUS(status);
}

struct SceneRun {
  std::string dir = EngineHarness::MakeTempDir();
  int runs = 0;
  void Pref(const std::string& args) {
    ASSERT_EQ(Gritline("prefs set " + args + " --data-dir " + dir), 0) << args;
  }
  // Runs the scene and returns its transcript.
  std::vector<gl::Json> Race(double seconds, const std::string& extra = "") {
    std::string t = dir + "/t" + std::to_string(++runs) + ".jsonl";
    EXPECT_EQ(Gritline("--headless --autopilot --scene DirtCircuit --seed 3"
                       " --seconds " +
                       std::to_string(seconds) + " --data-dir " + dir + " --transcript " + t + " " +
                       extra),
              0);
    std::vector<gl::Json> out;
    std::ifstream in(t);
    for (std::string line; std::getline(in, line);) out.push_back(gl::Json::parse(line));
    return out;
  }
};

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}
// (time, value) of the transcript's events of kind `ev` whose `field` ends with `end`.
std::vector<std::pair<double, std::string>> Find(const std::vector<gl::Json>& t,
                                                 const std::string& ev, const std::string& field,
                                                 const std::string& end) {
  std::vector<std::pair<double, std::string>> out;
  for (auto& e : t)
    if (e["ev"] == ev && e.contains(field) && EndsWith(e[field].get<std::string>(), end))
      out.push_back({e["t"].get<double>(), e[field].get<std::string>()});
  return out;
}
}  // namespace

TEST(KnockoutScenes, EliminationRaceDropsOneEvery30SecondsToTheEnd) {
  SceneRun r;
  r.Pref("RaceType --text Elimination");
  r.Pref("Opponents --int 3");
  // Easy opponents against the autopilot (the player's car drives at Hard), so the win below is
  // the player's by skill, not by how one tight duel happens to go.
  r.Pref("AiDifficulty --text Easy");
  auto t = r.Race(105);
  auto out = Find(t, "text", "value", " eliminated.");
  ASSERT_EQ(out.size(), 3u);
  EXPECT_NEAR(out[1].first - out[0].first, 30, 0.1);
  EXPECT_NEAR(out[2].first - out[1].first, 30, 0.1);
  // The autopilot's player outlasts the three opponents and is paid for the win.
  EXPECT_EQ(Find(t, "text", "value", "RACE COMPLETED").size(), 1u);
  EXPECT_EQ(Find(t, "text", "value", "You won : 1,000 Cr").size(), 1u);
  auto states = Find(t, "race", "state", "");
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states.back().second, "Complete");
}

TEST(KnockoutScenes, LapKnockoutRaceKnocksOutTheLastAtEachLapEnd) {
  SceneRun r;
  r.Pref("RaceType --text LapKnockout");
  r.Pref("Opponents --int 2");
  auto t = r.Race(80);
  auto out = Find(t, "text", "value", " knocked out.");
  ASSERT_EQ(out.size(), 2u);
  auto laps = Find(t, "text", "value", "LAP 2/2");
  ASSERT_EQ(laps.size(), 1u);
  EXPECT_GT(out[0].first, laps[0].first);  // after the player's first lap, at another's
  EXPECT_EQ(Find(t, "text", "value", "RACE COMPLETED").size(), 1u);
  EXPECT_EQ(Find(t, "race", "state", "").back().second, "Complete");
}

TEST(KnockoutScenes, TimeTrialGhostAppearsAtTheLapEndAndAfterARelaunch) {
  SceneRun r;
  r.Pref("RaceType --text TimeTrial");
  auto first = r.Race(60);
  auto ghosts = Find(first, "log", "msg", "");
  std::vector<std::string> lines;
  for (auto& [at, msg] : ghosts)
    if (msg.rfind("RaceManager: the ghost car replays a lap of ", 0) == 0) lines.push_back(msg);
  ASSERT_EQ(lines.size(), 2u);  // at the end of laps 1 and 2
  std::string bestText;
  for (auto& e : first)
    if (e["ev"] == "prefs" && e["key"] == "BestTimeDirtCircuit") bestText = e["value"];
  EXPECT_EQ(lines.back(), "RaceManager: the ghost car replays a lap of " + bestText);

  // The same run again: its first lap is slower than the saved best, so the first ghost is
  // the saved lap.
  auto second = r.Race(35);
  bool loaded = false;
  std::string ghost;
  for (auto& e : second)
    if (e["ev"] == "log") {
      std::string m = e["msg"];
      loaded |= m.rfind("GhostRecorder: the saved best lap of DirtCircuit is ", 0) == 0;
      if (m.rfind("RaceManager: the ghost car replays a lap of ", 0) == 0) ghost = m;
    }
  EXPECT_TRUE(loaded);
  EXPECT_EQ(ghost, "RaceManager: the ghost car replays a lap of " + bestText);
}

TEST(KnockoutScenes, FinishedRaceReplaysByItself) {
  SceneRun r;
  r.Pref("RaceType --text Circuit");
  r.Pref("Laps --int 1");
  {
    std::ofstream in(r.dir + "/in.jsonl");
    in << R"({"at": 1, "set": "RaceManager", "component": "RaceManager", "field": "autoStartReplay", "value": true})"
       << "\n";
  }
  auto t = r.Race(45, "--input " + r.dir + "/in.jsonl --dump " + r.dir + "/d.json");
  std::vector<std::string> states;
  for (auto& s : Find(t, "race", "state", "")) states.push_back(s.second);
  EXPECT_EQ(states, (std::vector<std::string>{"Racing", "Replay", "Complete"}));
  EXPECT_EQ(Find(t, "active", "path", "Cameras/CinematicCamera").size(), 1u);
  // The replay switches every racer's input off, which ends their races: the ones that never
  // crossed the line still rank after those that did.
  // The table's cells as last written, by row.
  std::map<std::string, std::map<std::string, std::string>> rows;
  const std::string table = "Canvas/CompletePanel/Results/";
  for (auto& e : t)
    if (std::string path = e.value("path", ""); e["ev"] == "text" && path.rfind(table, 0) == 0) {
      size_t cut = path.rfind('/');
      rows[path.substr(table.size(), cut - table.size())][path.substr(cut + 1)] = e["value"];
    }
  ASSERT_EQ(rows.size(), 6u);
  bool untimed = false, mine = false;
  for (auto& [row, cells] : rows) {
    bool none = cells["Result"] == "--:--:--";
    EXPECT_TRUE(none || !untimed) << row << " " << cells["Result"];
    untimed |= none;
    mine |= cells["Name"] == "You";
  }
  EXPECT_TRUE(mine);
  std::ifstream in(r.dir + "/d.json");
  gl::Json dump = gl::Json::parse(in);
  for (auto& o : dump["objects"])
    if (o["name"] == "RaceManager")
      for (auto& c : o["components"])
        if (c["type"] == "ReplayRecorder") {
          EXPECT_EQ(c["replayState"], "Playing");
          EXPECT_GT(c["replayTime"].get<double>(), 4.0);
        }
}

// A player who has timed out can still pause with the keys, and resuming gives Racing.
TEST(KnockoutScenes, TimedOutPlayerPausesAndResumesWithTheKeys) {
  SceneRun r;
  r.Pref("RaceType --text Checkpoints");
  {
    std::ofstream in(r.dir + "/in.jsonl");
    // One second on the clock runs out before the first checkpoint.
    in << R"({"at": 1, "set": "RaceManager", "component": "RaceManager", "field": "initialCheckpointTime", "value": 1})"
       << "\n"
       << R"({"at": 9, "key": "P"})"
       << "\n"
       << R"({"at": 10, "key": "Escape"})"
       << "\n";
  }
  auto t = r.Race(11, "--input " + r.dir + "/in.jsonl");
  EXPECT_EQ(Find(t, "text", "value", "TIMED OUT").size(), 1u);
  std::vector<std::string> states;
  for (auto& s : Find(t, "race", "state", "")) states.push_back(s.second);
  EXPECT_EQ(states, (std::vector<std::string>{"Racing", "KnockedOut", "Paused", "Racing"}));
}
