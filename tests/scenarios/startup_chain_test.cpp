#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "support/EngineHarness.h"

namespace {

struct Launch {
  std::vector<std::string> scenes;  // in the order they became active
  bool privacyShown = false;
  int rc = -1;
};

// Launches the game with no --scene, as a player would, in the data directory dir.
Launch LaunchGame(const std::string& dir, const std::string& input, double seconds) {
  std::string cmd = std::string(GRITLINE_BINARY) + " --headless --seed 1 --seconds " +
                    std::to_string(seconds) + " --data-dir " + dir + " --input " +
                    GRITLINE_TEST_FIXTURES "/" + input + " --transcript " + dir +
                    "/t.jsonl 2>/dev/null";
  Launch l;
  l.rc = std::system(cmd.c_str());
  std::ifstream in(dir + "/t.jsonl");
  std::string line;
  while (std::getline(in, line)) {
    gl::Json e = gl::Json::parse(line);
    if (e["ev"] == "scene") l.scenes.push_back(e["name"]);
    if (e["ev"] == "active" && e["path"] == "Canvas/PrivacyPanel" && e["value"] == true)
      l.privacyShown = true;
  }
  return l;
}

// A fresh install agrees to the terms, watches the intro to its end and reaches the menu; the
// relaunch skips the terms and, by the skip button, the intro.
TEST(StartupChainScenario, FromLaunchToTheMenuAndARelaunchThatSkipsTheTerms) {
  std::string dir = EngineHarness::MakeTempDir();
  Launch first = LaunchGame(dir, "startup_first_launch.input.jsonl", 50);
  EXPECT_EQ(first.rc, 0);
  EXPECT_TRUE(first.privacyShown);
  EXPECT_EQ(first.scenes, (std::vector<std::string>{"SplashScreen", "AdsInitialization",
                                                    "IntroCutScene", "LoadingScreen", "MainMenu"}));

  Launch again = LaunchGame(dir, "startup_relaunch.input.jsonl", 18);
  EXPECT_EQ(again.rc, 0);
  EXPECT_FALSE(again.privacyShown);
  EXPECT_EQ(again.scenes,
            (std::vector<std::string>{"SplashScreen", "AdsInitialization", "IntroCutScene",
                                      "LoadingScreen", "MainMenu"}));
}

}  // namespace
