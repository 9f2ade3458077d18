// The stored race settings come out of the loader as one value, with no race to write into.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/racekit/RacePrefsLoader.h"
#include "support/EngineHarness.h"

// Calls LoadPreferences twice on one loader, first before any setting is stored and then with six
// keys written to the engine's prefs, and checks the returned settings and the log lines of the
// second call.
TEST(RacePrefsLoader, ReadsTheStoredSettingsIntoOneValue) {
  // The lambda is called on the spot, so the asset directory is already set when the harness is
  // constructed.
  EngineHarness h([] {
    gl::EngineOptions o;
    o.assetDir = std::string(GRITLINE_TEST_FIXTURES) + "/race_assets";
    return o;
  }());
  ASSERT_TRUE(h.LoadSceneText(
      R"({"name": "Prefs", "objects": [{"name": "Loader", "components": [{"type": "RacePrefsLoader"}]}]})",
      "Prefs"));
  auto* loader = h.engine->FindObjectOfType<gl::RacePrefsLoader>();
  ASSERT_NE(loader, nullptr);

  gl::RaceSettings none = loader->LoadPreferences();
  EXPECT_FALSE(none.playerVehicle || none.playerName || none.totalLaps || none.totalRacers ||
               none.aiDifficulty || none.raceType)
      << "an empty store leaves every setting to the scene";

  h.engine->prefs().SetString("PlayerVehicle", "Opp2");
  h.engine->prefs().SetString("PlayerName", "");
  h.engine->prefs().SetInt("Laps", 7);
  // Opponents leaves out the player, so 2 stored here comes back as totalRacers 3.
  h.engine->prefs().SetInt("Opponents", 2);
  h.engine->prefs().SetString("AiDifficulty", "Hard");
  h.engine->prefs().SetString("RaceType", "Drift");
  // Must exist before the second load, since the log lines checked at the end are written during
  // that call.
  gl::LogCapture log;
  gl::RaceSettings s = loader->LoadPreferences();
  // An assert, because the next line dereferences playerVehicle.
  ASSERT_TRUE(s.playerVehicle);
  EXPECT_EQ(s.playerVehicle->path, "resources/vehicles/Opp2");
  EXPECT_FALSE(s.playerName) << "an empty name keeps the scene's";
  EXPECT_EQ(s.totalLaps, 7);
  EXPECT_EQ(s.totalRacers, 3);
  EXPECT_EQ(s.aiDifficulty, 3);
  EXPECT_EQ(s.raceType, gl::RaceType::Drift);
  for (const char* line : {"RacePrefsLoader: PlayerVehicle = Opp2", "RacePrefsLoader: Laps = 7",
                           "RacePrefsLoader: Opponents = 2", "RacePrefsLoader: AiDifficulty = Hard",
                           "RacePrefsLoader: RaceType = Drift"})
    EXPECT_TRUE(log.Contains(line)) << line;
}
