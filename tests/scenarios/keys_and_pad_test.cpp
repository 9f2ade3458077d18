#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ContentManifest.h"
#include "platform/core/Json.h"
#include "support/EngineHarness.h"

namespace {

// A newcomer with only the keyboard, or only a game controller, plays from the garage: a race
// (into it, pause, back out to the garage) and a career level (terrain, challenge, car, level
// one driven to the finish, the advertisement closed, home). The scripts press only the
// arrows, Enter and Escape, or the pad's d-pad, A and Start: never a click or a touch.
struct Road {
  const char* script;
  double seconds;
  std::vector<std::string> scenes;
  const char* shownOnTheWay;  // a panel that must have shown on the way
};

class KeysAndPad : public ::testing::TestWithParam<Road> {};

TEST_P(KeysAndPad, GetFromTheGarageThroughAndBack) {
  const Road& road = GetParam();
  std::string dir = EngineHarness::MakeTempDir();
  std::string cmd = std::string(GRITLINE_BINARY) + " --headless --seed 1 --scene MainMenu" +
                    " --seconds " + std::to_string(road.seconds) + " --data-dir " + dir +
                    " --input " + GRITLINE_TEST_FIXTURES "/" + road.script + " --transcript " +
                    dir + "/t.jsonl 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::vector<std::string> scenes;
  bool shown = false, clicked = false;
  int moves = 0;
  std::ifstream in(dir + "/t.jsonl");
  for (std::string line; std::getline(in, line);) {
    gl::Json e = gl::Json::parse(line);
    if (e["ev"] == "scene") scenes.push_back(e["name"]);
    if (e["ev"] == "ui_focus") ++moves;
    shown |= e["ev"] == "active" && e["path"] == road.shownOnTheWay && e["value"] == true;
    clicked |=
        e["ev"] == "log" && e["msg"].get<std::string>().find("click on") != std::string::npos;
  }
  std::vector<std::string> want = road.scenes;
  for (auto& s : want)
    if (s == "TRACK") s = content::TrackScenes().at(0);
  EXPECT_EQ(scenes, want) << road.script;
  EXPECT_TRUE(shown) << road.shownOnTheWay << " never showed";
  EXPECT_GT(moves, 5) << "the focus moves are in the transcript";
  EXPECT_FALSE(clicked);
}

const std::vector<std::string> kCareer = {
    "MainMenu",       "ModeSelection", "challengeModeSelection",
    "LevelSelection", "GamePlay",      "MainMenu"};

INSTANTIATE_TEST_SUITE_P(
    Roads, KeysAndPad,
    ::testing::Values(
        Road{"keys_race.input.jsonl", 14, {"MainMenu", "TRACK", "MainMenu"}, "Canvas/PausedPanel"},
        Road{"pad_race.input.jsonl", 14, {"MainMenu", "TRACK", "MainMenu"}, "Canvas/PausedPanel"},
        Road{"keys_career.input.jsonl", 50, kCareer, "LevelCanvas/CompletePanel"},
        Road{"pad_career.input.jsonl", 50, kCareer, "LevelCanvas/CompletePanel"}),
    [](const auto& info) {
      std::string s = info.param.script;
      return s.substr(0, s.find('.')) == "keys_race"     ? std::string("KeysRace")
             : s.substr(0, s.find('.')) == "pad_race"    ? std::string("PadRace")
             : s.substr(0, s.find('.')) == "keys_career" ? std::string("KeysCareer")
                                                         : std::string("PadCareer");
    });

}  // namespace

namespace {

// On the track panel each race setting is one row for the keys and a pad: up and down go from
// row to row, left and right change the value, Enter or A steps it up. The scripts take one
// opponent away and three laps on (two by Right, one by Enter), then start the race, which
// stores the settings. The rows' - and + buttons are never focused one by one.
class RaceSettingsByKeys : public ::testing::TestWithParam<const char*> {};

std::string StoredValue(const std::string& dir, const std::string& key) {
  std::string out = dir + "/" + key + ".txt";
  std::string cmd = std::string(GRITLINE_BINARY) + " prefs get " + key + " --data-dir " + dir +
                    " >" + out + " 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) return "(none)";
  std::ifstream in(out);
  std::string v;
  std::getline(in, v);
  return v;
}

TEST_P(RaceSettingsByKeys, ChangeLapsAndOpponentsAndStoreThem) {
  std::string dir = EngineHarness::MakeTempDir();
  std::string cmd = std::string(GRITLINE_BINARY) +
                    " --headless --seed 1 --scene MainMenu --seconds 11 --data-dir " + dir +
                    " --input " + GRITLINE_TEST_FIXTURES "/" + GetParam() + " --transcript " + dir +
                    "/t.jsonl 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::vector<std::string> focused;
  // What the panel showed first: the track's own settings.
  std::map<std::string, int> shown;
  std::ifstream in(dir + "/t.jsonl");
  for (std::string line; std::getline(in, line);) {
    gl::Json e = gl::Json::parse(line);
    if (e["ev"] == "ui_focus") focused.push_back(e["path"]);
    for (const char* row : {"Laps", "Opponents"})
      if (e["ev"] == "text" && !shown.count(row) &&
          e["path"] == std::string("Canvas/TrackSelectPanel/Adjust/") + row + "/Value")
        shown[row] = std::stoi(e["value"].get<std::string>());
  }
  ASSERT_EQ(shown.size(), 2u) << "the race settings never showed";
  for (const char* row : {"Laps", "Opponents"})
    EXPECT_NE(std::find(focused.begin(), focused.end(),
                        std::string("Canvas/TrackSelectPanel/Adjust/") + row),
              focused.end())
        << row << " was never focused";
  for (const std::string& f : focused)
    EXPECT_TRUE(f.find("/Minus") == std::string::npos && f.find("/Plus") == std::string::npos)
        << f << " is a row's own step button";
  EXPECT_EQ(StoredValue(dir, "Laps"), std::to_string(shown["Laps"] + 3));
  EXPECT_EQ(StoredValue(dir, "Opponents"), std::to_string(shown["Opponents"] - 1));
}

INSTANTIATE_TEST_SUITE_P(Scripts, RaceSettingsByKeys,
                         ::testing::Values("keys_race_settings.input.jsonl",
                                           "pad_race_settings.input.jsonl"),
                         [](const auto& info) {
                           return std::string(info.param).rfind("keys", 0) == 0 ? "Keys" : "Pad";
                         });

}  // namespace
