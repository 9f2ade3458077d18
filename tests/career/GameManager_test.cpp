/*
 * Drives the level controller through whole scenes built as JSON, then checks the objects, saved
 * progress, wallet, log and analytics it leaves behind. Most tests go through the Level fixture,
 * which stores the chosen level, loads the scene and runs one frame; the tests that need other
 * stored values first set up their own harness. Time moves only through Frames, at 60 frames to
 * the second, so frame counts below are durations. Stored values have to be in place before the
 * scene loads, because the controller acts on them as it comes up.
 */
#include "career/GameManager.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Time.h"
#include "platform/core/Transcript.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "progress/Wallet.h"
#include "progress/save_data.h"
#include "race/RaceManager.h"
#include "support/EngineHarness.h"

// The level controller on a small level scene: five level records, panels, a race controller
// whose countdown the tests stand in for by raising timeLevelCheck.
namespace {
// Builds a scene with the given number of level records, numbered from 0, each with the same time
// limit. Every record refers to its objects by path, so the names here and in the "Levels" branch
// below must agree.
gl::Json LevelScene(int records, float levelTime) {
  gl::Json levels = gl::Json::array(), roots = gl::Json::array();
  for (int i = 0; i < records; ++i) {
    std::string n = "Level" + std::to_string(i);
    // Each level starts hidden with its dirt dressing on and its snow dressing off, so a snow run
    // has to change both. The spawn points stand 10 m apart in x, which lets a test tell from the
    // player's position which level was used.
    roots.push_back({{"name", n},
                     {"active", false},
                     {"children",
                      {{{"name", "Spawn"},
                        {"transform", {{"position", {10.0 * i, 1, 5}}, {"rotation", {0, 90, 0}}}}},
                       {{"name", "DirtDressing"}},
                       {{"name", "SnowDressing"}, {"active", false}}}}});
    levels.push_back({{"LevelObject", {{"ref", "Levels/" + n}}},
                      {"SpawnPoint", {{"ref", "Levels/" + n + "/Spawn"}}},
                      {"LevelTime", levelTime},
                      {"SnowAllowance", 15},
                      {"DirtDressing", {{"ref", "Levels/" + n + "/DirtDressing"}}},
                      {"SnowDressing", {{"ref", "Levels/" + n + "/SnowDressing"}}}});
  }
  // Panels start hidden, so one that shows later was raised by the controller.
  auto panel = [](const char* name) { return gl::Json{{"name", name}, {"active", false}}; };
  return {{"name", "GamePlay"},
          {"objects",
           {{{"name", "GameManager"},
             {"components",
              {{{"type", "GameManager"},
                {"dirtEnv", {{"ref", "Dirt"}}},
                {"snowEnv", {{"ref", "Snow"}}},
                {"player", {{"ref", "PlayerStart"}}},
                {"MyLevels", levels},
                {"PausePanel", {{"ref", "PausePanel"}}},
                {"FailPanel", {{"ref", "FailPanel"}}},
                {"CompletePanel", {{"ref", "CompletePanel"}}},
                {"Nextbtn", {{"ref", "CompletePanel/Next"}}},
                {"Leveltime", {{"ref", "Timer"}, {"component", "Text"}}},
                {"careerCars",
                 {{{"template", "resources/vehicles/Rover"}},
                  {{"template", "resources/vehicles/Sprinter"}},
                  {{"template", "resources/vehicles/Hauler"}}}}}}}},
            {{"name", "Dirt"}},
            {{"name", "Snow"}},
            {{"name", "Levels"}, {"children", roots}},
            {{"name", "PlayerStart"}},
            {{"name", "Timer"}, {"components", {{{"type", "Text"}}}}},
            {{"name", "Events"}, {"components", {{{"type", "events_manager"}}}}},
            {{"name", "RaceManager"}, {"components", {{{"type", "RaceManager"}}}}},
            panel("PausePanel"),
            panel("FailPanel"),
            {{"name", "CompletePanel"}, {"active", false}, {"children", {{{"name", "Next"}}}}}}}};
}

// Loads the scene around one chosen level. The harness is a member, so it is already built when
// the constructor body writes to save_data, and the first frame has run by the time a test begins.
struct Level {
  explicit Level(int current = 2, float levelTime = 120, int records = 5) {
    save_data::instance().CurrentLevel = current;
    loaded = h.LoadSceneText(LevelScene(records, levelTime).dump(), "GamePlay");
    h.Frames(1);
  }
  // Failing and completing leave the time scale at 0. It is global, so it is put back here or the
  // next test's frames would pass no game time.
  ~Level() { gl::Time::setTimeScale(1); }
  GameManager& gm() { return *GameManager::instance; }
  Level_Data& record() { return *gm().currentLevel(); }
  // Reads the object's own flag, not its parents'. The result is false for an object that does not
  // exist as well as for a hidden one, so tests that care about removal call Find themselves.
  bool shown(const char* name) {
    gl::GameObject* o = gl::GameObject::Find(name);
    return o && o->activeSelf();
  }
  void StartTimer() { RaceManager::instance->timeLevelCheck = true; }
  // Counts exact name matches, so a test can prove that an event was sent once and not merely that
  // it was sent.
  int Analytics(const std::string& name) {
    int n = 0;
    for (auto& e : gl::Transcript::Captured()) n += e["ev"] == "analytics" && e["name"] == name;
    return n;
  }
  EngineHarness h{{}, true};
  bool loaded = false;
};
}  // namespace

// Mode 7 shows that a stored value other than 0 means snow, not just 1. Each case has its own
// harness, so no stored mode carries over to the next.
TEST(GameManager, DressesTheSceneByTheStoredMode) {
  struct Case {
    int mode;  // -1: nothing stored
    bool dirt;
  };
  // The snow allowance joins the chosen level's limit only when the scene is dressed in snow.
  for (Case c : {Case{-1, true}, Case{0, true}, Case{1, false}, Case{7, false}}) {
    EngineHarness h({}, true);
    if (c.mode >= 0) gl::Prefs::SetInt("Mode", c.mode);
    save_data::instance().CurrentLevel = 0;
    ASSERT_TRUE(h.LoadSceneText(LevelScene(1, 60).dump(), "GamePlay"));
    h.Frames(1);
    EXPECT_EQ(gl::GameObject::Find("Dirt") != nullptr, c.dirt) << c.mode;
    EXPECT_EQ(gl::GameObject::Find("Snow") != nullptr, !c.dirt) << c.mode;
    // The limit in the record itself is changed: 60 plus the allowance of 15 gives 75 in snow.
    EXPECT_FLOAT_EQ(GameManager::instance->MyLevels[0].LevelTime, c.dirt ? 60 : 75) << c.mode;
    // The level's own ground and props for the mode show; the other mode's are dropped.
    h.Frames(1);
    gl::GameObject* dirt = gl::GameObject::Find("Levels/Level0/DirtDressing");
    gl::GameObject* snow = gl::GameObject::Find("Levels/Level0/SnowDressing");
    EXPECT_EQ(dirt != nullptr && dirt->activeSelf(), c.dirt) << c.mode;
    EXPECT_EQ(snow != nullptr && snow->activeSelf(), !c.dirt) << c.mode;
    // At least one dressing must be gone altogether, not just hidden.
    EXPECT_EQ(dirt == nullptr || snow == nullptr, true) << c.mode;
  }
}

// The car bought and chosen in the career garage is the one the level gives the player; a
// number with no car drives the first, with a line that says so.
TEST(GameManager, ThePlayerDrivesTheCareerCarChosen) {
  struct Case {
    int player;
    const char* car;
    bool warned;
  };
  // Three cars make 0 to 2 the valid numbers; 7 and -1 lie past either end and both fall back to
  // the first car.
  for (Case c :
       {Case{0, "resources/vehicles/Rover", false}, Case{1, "resources/vehicles/Sprinter", false},
        Case{2, "resources/vehicles/Hauler", false}, Case{7, "resources/vehicles/Rover", true},
        Case{-1, "resources/vehicles/Rover", true}}) {
    // Declared ahead of the harness so that lines logged while the scene loads are captured.
    gl::LogCapture log;
    EngineHarness h({}, true);
    save_data::instance().CurrentLevel = 0;
    save_data::instance().CurrentPlayer = c.player;
    ASSERT_TRUE(h.LoadSceneText(LevelScene(1, 60).dump(), "GamePlay"));
    h.Frames(1);
    ASSERT_NE(RaceManager::instance, nullptr);
    EXPECT_EQ(RaceManager::instance->playerCar.path, c.car) << c.player;
    bool warned = false;
    for (auto& line : log.lines())
      warned |= line.msg.find("has no career car") != std::string::npos;
    EXPECT_EQ(warned, c.warned) << c.player;
  }
}

TEST(GameManager, KeepsOnlyTheChosenLevelAndPlacesThePlayerAtItsStart) {
  Level l(2);
  ASSERT_TRUE(l.loaded);
  // A second frame gives the levels that were not chosen time to be removed.
  l.h.Frames(1);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(gl::GameObject::Find("Levels/Level" + std::to_string(i)) != nullptr, i == 2) << i;
  // The longer path proves that the player's start was moved under the spawn point. Level 2 puts
  // that at x = 10 * 2 = 20.
  gl::GameObject* player = gl::GameObject::Find("Levels/Level2/Spawn/PlayerStart");
  ASSERT_NE(player, nullptr);
  glm::vec3 p = player->transform().position();
  EXPECT_NEAR(p.x, 20, 1e-4);
  EXPECT_NEAR(p.z, 5, 1e-4);
  EXPECT_EQ(l.gm().SpawnPoint.get(), gl::GameObject::Find("Levels/Level2/Spawn"));
  EXPECT_EQ(l.Analytics("Grivato_Start_GameplayLvl2"), 1);
}

// Three records make 0 to 2 valid, so 9 falls back to 0. The saved level is corrected too, and the
// second frame shows that the line is not repeated.
TEST(GameManager, ALevelWithoutARecordPlaysTheFirstWithOneLogLine) {
  gl::LogCapture log;
  Level l(9, 60, 3);
  l.h.Frames(1);
  EXPECT_EQ(save_data::instance().CurrentLevel, 0);
  EXPECT_NE(gl::GameObject::Find("Levels/Level0/Spawn/PlayerStart"), nullptr);
  int lines = 0;
  for (auto& line : log.lines())
    lines += line.msg.find("CurrentLevel 9 has no level record") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST(GameManager, DisplayTimeLeadsTheRemainingTimeByASecond) {
  Level l;
  // One second is added before the split into minutes and seconds, and fractions are dropped: 59.5
  // becomes 60.5 and reads 01:00. Minutes are not capped at two digits, as 5999 + 1 = 6000 seconds
  // reads 100:00.
  for (auto [t, shown] :
       {std::pair{120.f, "02:01"}, {59.5f, "01:00"}, {0.2f, "00:01"}, {5999.f, "100:00"}}) {
    l.gm().DisplayTime(t);
    EXPECT_EQ(l.gm().Leveltime->text(), shown) << t;
  }
}

TEST(GameManager, TheTimerRunsOnlyOnceTheCountdownHasEnded) {
  Level l(2, 120);
  l.h.Frames(30);
  EXPECT_FLOAT_EQ(l.record().LevelTime, 120);
  l.StartTimer();
  l.h.Frames(1);
  // The label is drawn from the time before this frame is taken off: 120 + 1 reads 02:01, while
  // 119.98 + 1 would read 02:00.
  EXPECT_EQ(l.gm().Leveltime->text(), "02:01");
  l.h.Frames(59);
  EXPECT_NEAR(l.record().LevelTime, 119, 1e-3);
}

TEST(GameManager, RunningOutOfTimeFailsOnce) {
  Level l(2, 1);
  l.StartTimer();
  // 70 frames are about 1.17 s, just past the limit of 1 s.
  l.h.Frames(70);
  EXPECT_TRUE(l.shown("FailPanel"));
  EXPECT_FLOAT_EQ(gl::Time::timeScale(), 0);
  EXPECT_FALSE(RaceManager::instance->timeLevelCheck);
  // Another second of frames after the failure must not send the event again.
  l.h.Frames(60);
  EXPECT_EQ(l.Analytics("Grivato_lvlfail_No_2"), 1);
  EXPECT_FALSE(l.shown("CompletePanel"));
}

TEST(GameManager, FinishingWithTimeLeftCompletesASecondLater) {
  Level l(2, 30);
  l.StartTimer();
  int level = save_data::instance().Level();
  // Progress and the 500 reward are booked inside this call, before any frame runs; only the panel
  // waits.
  l.gm().commpletefun();
  EXPECT_EQ(save_data::instance().Level(), level + 1);
  EXPECT_EQ(Wallet::Balance(), 500);
  EXPECT_EQ(gl::Prefs::GetInt("Currency"), 500);
  // 59 frames stop just short of the one-second delay, and two more pass it.
  l.h.Frames(59);
  EXPECT_FALSE(l.shown("CompletePanel"));
  l.h.Frames(2);
  EXPECT_TRUE(l.shown("CompletePanel"));
  EXPECT_FLOAT_EQ(gl::Time::timeScale(), 0);
  EXPECT_TRUE(l.shown("CompletePanel/Next"));
  EXPECT_FALSE(l.shown("FailPanel"));
}

// The half second left runs out around frame 30, before the panel is due at frame 60. The failure
// wins the screen, but the level step and the reward were booked at the finish and stay.
TEST(GameManager, FinishingInTheLastSecondStillPaysButFails) {
  Level l(2, 0.5f);
  l.StartTimer();
  int level = save_data::instance().Level();
  l.gm().commpletefun();
  l.h.Frames(120);
  EXPECT_EQ(save_data::instance().Level(), level + 1);
  EXPECT_EQ(Wallet::Balance(), 500);
  EXPECT_TRUE(l.shown("FailPanel"));
  EXPECT_FALSE(l.shown("CompletePanel"));
}

TEST(GameManager, TheLastLevelCompletesWithoutANextButton) {
  // Level 15 is the last of 16 records. The button is removed and not just hidden, hence the check
  // with Find.
  Level l(15, 60, 16);
  l.gm().commpletefun();
  l.h.Frames(70);
  EXPECT_TRUE(l.shown("CompletePanel"));
  EXPECT_EQ(gl::GameObject::Find("CompletePanel/Next"), nullptr);
}

// The handler is called directly, so no physics contact is needed, only a collider on an object
// tagged "Player". It keeps no memory of earlier entries: two calls give two level steps and 2 *
// 500 = 1000.
TEST(GameManager, ItsOwnTriggerCompletesOnEveryEntry) {
  Level l;
  gl::GameObject* car = gl::GameObject::Find("PlayerStart");
  car->tag = "Player";
  auto* box = car->AddComponent<gl::BoxCollider>();
  int level = save_data::instance().Level();
  l.gm().OnTriggerEnter(*box);
  l.gm().OnTriggerEnter(*box);
  EXPECT_EQ(save_data::instance().Level(), level + 2);
  EXPECT_EQ(Wallet::Balance(), 1000);
}

TEST(GameManager, TenSecondsOfPauseCostATenthOfASecond) {
  Level l(2, 60);
  l.StartTimer();
  l.gm().PauseFunctio();
  EXPECT_TRUE(l.shown("PausePanel"));
  // 600 frames are 10 s of real time. A loss of 0.1 s means that the pause slows the clock to a
  // hundredth and does not stop it: 60 - 10 * 0.01 = 59.9.
  l.h.Frames(600);
  EXPECT_NEAR(l.record().LevelTime, 59.9f, 1e-3);
  l.gm().ResumeBtn();
  EXPECT_FALSE(l.shown("PausePanel"));
  EXPECT_FLOAT_EQ(gl::Time::timeScale(), 1);
}

// The button is called without finishing a level first, so the step from 3 to 4 and its single
// event come from Btn_Next alone.
TEST(GameManager, NextMovesTheCareerOnAndShowsTheOverlay) {
  Level l(3);
  l.gm().Btn_Next();
  EXPECT_EQ(save_data::instance().CurrentLevel, 4);
  EXPECT_FALSE(l.shown("CompletePanel"));
  EXPECT_EQ(l.Analytics("Grivato_NextTo_Gameplay"), 1);
}
