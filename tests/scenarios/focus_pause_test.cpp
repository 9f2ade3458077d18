#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "support/EngineHarness.h"

// A player called away from the game: the window loses focus at 12 s and gets it back at 20 s.
// A race pauses on the race HUD's panel, a career level on its own pause panel, and both are
// still paused when the player comes back.
namespace {
std::vector<gl::Json> RunAway(const std::string& scene, double seconds) {
  std::string dir = EngineHarness::MakeTempDir();
  {
    std::ofstream script(dir + "/away.input.jsonl");
    script << R"({"at": 12, "focus": false})"
           << "\n"
           << R"({"at": 20, "focus": true})"
           << "\n";
  }
  std::string cmd = std::string(GRITLINE_BINARY) + " --headless --scene " + scene + " --seconds " +
                    std::to_string(seconds) + " --seed 1 --data-dir " + dir + " --input " + dir +
                    "/away.input.jsonl --transcript " + dir + "/t.jsonl >/dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  std::vector<gl::Json> out;
  std::ifstream in(dir + "/t.jsonl");
  for (std::string line; std::getline(in, line);) out.push_back(gl::Json::parse(line));
  return out;
}

// The events of kind ev from the first focus loss on, as "field=value" texts.
std::vector<std::string> After(const std::vector<gl::Json>& t, const std::string& ev,
                               const std::string& field) {
  std::vector<std::string> out;
  bool away = false;
  for (auto& e : t) {
    away |= e["ev"] == "focus" && e["value"] == false;
    if (away && e["ev"] == ev) out.push_back(e[field].dump());
  }
  return out;
}

bool ShownLast(const std::vector<gl::Json>& t, const std::string& path) {
  bool shown = false;
  for (auto& e : t)
    if (e["ev"] == "active" && e["path"] == path) shown = e["value"] == true;
  return shown;
}
}  // namespace

TEST(FocusPause, ARaceWaitsForThePlayerOnItsPausePanel) {
  auto t = RunAway("DirtCircuit", 26);
  EXPECT_EQ(After(t, "focus", "value"), (std::vector<std::string>{"false", "true"}));
  EXPECT_EQ(After(t, "race", "state"), std::vector<std::string>{"\"Paused\""});
  EXPECT_EQ(After(t, "timescale", "value"), std::vector<std::string>{"0.0"});
  EXPECT_TRUE(ShownLast(t, "Canvas/PausedPanel"));
}

// The level's clock would run out well inside the run were it not paused.
TEST(FocusPause, ACareerLevelWaitsForThePlayerOnItsOwnPausePanel) {
  auto t = RunAway("GamePlay", 60);
  EXPECT_EQ(After(t, "race", "state"), std::vector<std::string>{});
  EXPECT_EQ(After(t, "timescale", "value"), std::vector<std::string>{"0.009999999776482582"});
  EXPECT_TRUE(ShownLast(t, "LevelCanvas/PausePanel"));
  EXPECT_FALSE(ShownLast(t, "LevelCanvas/FailPanel"));
  EXPECT_FALSE(ShownLast(t, "Canvas/PausedPanel"));
}
