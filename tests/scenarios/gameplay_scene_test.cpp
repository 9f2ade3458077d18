#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "support/EngineHarness.h"

// The career level scene as the player meets it from the command line: CurrentLevel is 1 at
// launch, so level 1 is played. The analytics sender lives in the start-up scenes, so none is
// sent here.
namespace {
std::vector<gl::Json> RunLevel(const std::string& extra, const std::string& dir) {
  std::string cmd = std::string(GRITLINE_BINARY) +
                    " --headless --scene GamePlay --seconds 40 --seed 3" + " --data-dir " + dir +
                    " --transcript " + dir + "/t.jsonl " + extra + " >/dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  std::vector<gl::Json> out;
  std::ifstream in(dir + "/t.jsonl");
  for (std::string line; std::getline(in, line);) out.push_back(gl::Json::parse(line));
  return out;
}
int Count(const std::vector<gl::Json>& t, const std::string& ev, const std::string& key,
          const std::string& value) {
  int n = 0;
  for (auto& e : t) n += e["ev"] == ev && e.contains(key) && e[key] == value;
  return n;
}
bool Shown(const std::vector<gl::Json>& t, const std::string& path) {
  for (auto& e : t)
    if (e["ev"] == "active" && e["path"] == path && e["value"] == true) return true;
  return false;
}
}  // namespace

TEST(GamePlayScene, TheAutopilotReachesTheFinishInTime) {
  std::string d = EngineHarness::MakeTempDir();
  auto t = RunLevel("--autopilot", d);
  EXPECT_EQ(Count(t, "log", "msg", "CarPassed"), 1);
  EXPECT_TRUE(Shown(t, "LevelCanvas/CompletePanel"));
  EXPECT_FALSE(Shown(t, "LevelCanvas/FailPanel"));
  EXPECT_EQ(Count(t, "text", "value", "500"), 1);  // the wallet on the complete panel
  bool levelStored = false;
  for (auto& e : t) levelStored |= e["ev"] == "prefs" && e["key"] == "Level" && e["value"] == 2;
  EXPECT_TRUE(levelStored);
}

TEST(GamePlayScene, StandingStillRunsOutOfTime) {
  std::string d = EngineHarness::MakeTempDir();
  auto t = RunLevel("", d);
  EXPECT_TRUE(Shown(t, "LevelCanvas/RacePanel"));
  EXPECT_TRUE(Shown(t, "LevelCanvas/FailPanel"));
  EXPECT_FALSE(Shown(t, "LevelCanvas/CompletePanel"));
  EXPECT_GE(Count(t, "text", "value", "00:01"), 1);
  EXPECT_EQ(Count(t, "text", "value", "00:00"), 0);
}

// NEXT on the complete panel shows the loading overlay, whose timed bar loads the level scene
// again for the next level.
TEST(GamePlayScene, NextLoadsTheNextLevelThroughTheOverlay) {
  std::string d = EngineHarness::MakeTempDir();
  auto t = RunLevel("--autopilot --input " GRITLINE_TEST_FIXTURES "/gameplay_next.input.jsonl", d);
  EXPECT_TRUE(Shown(t, "LevelCanvas/LoadingRightSide"));
  EXPECT_EQ(Count(t, "scene", "name", "GamePlay"), 2);
}
