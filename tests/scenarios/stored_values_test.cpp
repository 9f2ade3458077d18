// Counters a player can push to an end, and numbers in scene data that make no sense: neither may
// turn into a value that reads as lost progress or free currency.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "career/GameManager.h"
#include "career/Level_Data.h"
#include "menu/MenuManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "progress/save_data.h"
#include "support/EngineHarness.h"

namespace {

// One row of the table below. The loop runs fill, loads the scene, runs act two frames later, and
// after one more frame compares read with want.
struct CounterCase {
  const char* what;
  const char* scene;
  std::function<void()> fill;  // the store before the scene loads
  std::function<void(EngineHarness&)> act;
  std::function<int(EngineHarness&)> read;
  int want;
};

// Dereferences the result unchecked, so the loaded scene must hold a MenuManager.
MenuManager& Menu(EngineHarness& h) { return *h.engine->FindObjectOfType<MenuManager>(); }
// Fails when the object is missing or its button refuses the press; the object must carry a
// Button. The ASSERT leaves only this helper, so the calling case still goes on to read its value.
void Press(EngineHarness& h, const std::string& path) {
  gl::GameObject* go = h.engine->FindPath(path);
  ASSERT_TRUE(go && go->GetComponent<gl::Button>()->Press()) << path;
}

// A plain signed sum of a counter and INT_MAX or INT_MIN can leave the range of int, which is
// undefined in C++, so the limit has to be applied without forming that sum in an int.
TEST(StoredCounters, SaturateAtBothEndsInsteadOfWrapping) {
  auto none = [] {};
  auto laps = [](EngineHarness& h) { return Menu(h).menuTracks[0].laps; };
  auto aiCount = [](EngineHarness& h) { return Menu(h).menuTracks[0].aiCount; };
  auto raceType = [](EngineHarness& h) { return Menu(h).raceTypeIndex; };
  auto difficulty = [](EngineHarness& h) { return Menu(h).aiDiffIndex; };
  // Coins starts 100 short of the top, so the bonus must be worth at least 100 for the case to
  // reach INT_MAX. The menu rows expect the ends of each range: laps 1 to 1000, opponents 0 to 5,
  // race type 1 to 7, difficulty 1 to 4.
  const CounterCase cases[] = {
      {"the level grid's bonus at the top of Coins", "LevelSelection",
       [] { gl::Prefs::SetInt("Coins", INT_MAX - 100); },
       [](EngineHarness& h) { Press(h, "Canvas/Content/Bonus"); },
       [](EngineHarness&) { return gl::Prefs::GetInt("Coins"); }, INT_MAX},
      {"a completed level at the top of Level", "GamePlay",
       [] { gl::Prefs::SetInt("Level", INT_MAX); },
       [](EngineHarness&) { GameManager::instance->commpletefun(); },
       [](EngineHarness&) { return gl::Prefs::GetInt("Level"); }, INT_MAX},
      {"AdjustLaps(INT_MAX)", "MainMenu", none,
       [](EngineHarness& h) { Menu(h).AdjustLaps(INT_MAX); }, laps, 1000},
      {"AdjustLaps(INT_MIN)", "MainMenu", none,
       [](EngineHarness& h) { Menu(h).AdjustLaps(INT_MIN); }, laps, 1},
      {"AdjustAiCount(INT_MAX)", "MainMenu", none,
       [](EngineHarness& h) { Menu(h).AdjustAiCount(INT_MAX); }, aiCount, 5},
      {"AdjustAiCount(INT_MIN)", "MainMenu", none,
       [](EngineHarness& h) { Menu(h).AdjustAiCount(INT_MIN); }, aiCount, 0},
      {"AdjustRaceType(INT_MAX)", "MainMenu", none,
       [](EngineHarness& h) {
         // Puts the index at 1 or more first, so that a plain sum with INT_MAX would overflow;
         // from 0 it would still fit.
         Menu(h).AdjustRaceType(1);
         Menu(h).AdjustRaceType(INT_MAX);
       },
       raceType, 7},
      {"AdjustRaceType(INT_MIN)", "MainMenu", none,
       [](EngineHarness& h) { Menu(h).AdjustRaceType(INT_MIN); }, raceType, 1},
      {"AdjustAiDifficulty(INT_MAX)", "MainMenu", none,
       [](EngineHarness& h) {
         // Raised first for the same reason as the race type.
         Menu(h).AdjustAiDifficulty(1);
         Menu(h).AdjustAiDifficulty(INT_MAX);
       },
       difficulty, 4},
      {"AdjustAiDifficulty(INT_MIN)", "MainMenu", none,
       [](EngineHarness& h) { Menu(h).AdjustAiDifficulty(INT_MIN); }, difficulty, 1},
  };
  for (const CounterCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new harness for each row keeps one row's filled store out of the next. It has to exist
    // before fill writes preferences, and the scene loads only afterwards so that it starts from
    // them.
    EngineHarness h{{}, true};
    c.fill();
    ASSERT_TRUE(h.engine->LoadFirstScene(c.scene));
    h.Frames(2);
    c.act(h);
    h.Frames(1);
    EXPECT_EQ(c.read(h), c.want);
    // The time scale is static, so a change made by one row would otherwise carry over into the
    // next.
    gl::Time::setTimeScale(1);
  }
}

// A garage and a level whose data carry slips an author could make; every refused value keeps
// the field's own default and names the field in one warning.
TEST(SceneDataSlips, AreRefusedAtLoadWithAWarning) {
  gl::Json menu = {{"type", "MenuManager"},
                   {"maxOpponents", -5},
                   {"raceTypes", 0},
                   {"menuVehicles", {{{"name", "Cheap"}, {"price", -1000000}}}},
                   {"menuTracks", {{{"name", "T"}, {"price", -1}, {"laps", 0}, {"aiCount", -2}}}}};
  // 3e38 still fits in a float, so a check for infinity would let it through; only the upper limit
  // of 86400 refuses it.
  gl::Json level = {{"type", "GameManager"},
                    {"MyLevels", {{{"LevelTime", 3e38}, {"SnowAllowance", -10}}}}};
  gl::Json scene = {
      {"name", "Slips"},
      {"objects",
       {{{"name", "Menu"}, {"components", {menu}}}, {{"name", "Level"}, {"components", {level}}}}}};
  // Set up before the load, because that is when the warnings are written.
  gl::LogCapture log;
  EngineHarness h{{}, true};
  ASSERT_TRUE(h.LoadSceneText(scene.dump(), "Slips"));
  auto* m = h.engine->FindObjectOfType<MenuManager>(true);
  auto* gm = h.engine->FindObjectOfType<GameManager>(true);
  ASSERT_TRUE(m && gm);
  EXPECT_EQ(m->maxOpponents, 5);
  EXPECT_EQ(m->raceTypes, 7);
  // A refused field must not cost the whole entry: the vehicle stays in the list with its price at
  // the default.
  ASSERT_EQ(m->menuVehicles.size(), 1u);
  EXPECT_EQ(m->menuVehicles[0].price, MenuManager::MenuVehicle{}.price);
  ASSERT_EQ(m->menuTracks.size(), 1u);
  // A default-built track supplies the expected values, so these checks follow a change of
  // defaults, while the 5 and 7 above are fixed numbers.
  MenuManager::MenuTrack track;
  EXPECT_EQ(m->menuTracks[0].price, track.price);
  EXPECT_EQ(m->menuTracks[0].laps, track.laps);
  EXPECT_EQ(m->menuTracks[0].aiCount, track.aiCount);
  ASSERT_EQ(gm->MyLevels.size(), 1u);
  EXPECT_EQ(gm->MyLevels[0].LevelTime, 0);
  EXPECT_EQ(gm->MyLevels[0].SnowAllowance, 0);
  // Each text is a part of one warning, path included, and must be found exactly once: a missing
  // warning and a repeated one both fail.
  for (const char* field :
       {".maxOpponents: -5 is refused (must be at least 0); kept 5", ".raceTypes: 0 is refused",
        ".menuVehicles[0].price: -1000000 is refused", ".menuTracks[0].price: -1 is refused",
        ".menuTracks[0].laps: 0 is refused (must be 1 to 1000)", ".menuTracks[0].aiCount: -2",
        ".MyLevels[0].LevelTime: 3e+38 is refused (must be 0 to 86400); kept 0",
        ".MyLevels[0].SnowAllowance: -10 is refused"})
    EXPECT_EQ(log.Count(field), 1) << field;
}

}  // namespace
