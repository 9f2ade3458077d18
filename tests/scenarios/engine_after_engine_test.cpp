#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <string>

#include "ContentManifest.h"
#include "platform/core/Transcript.h"
#include "platform/serialize/SceneIO.h"
#include "progress/Wallet.h"
#include "progress/save_data.h"
#include "support/EngineHarness.h"

namespace {

// A headless autopilot run of a scene, told as its transcript and its final state.
std::string Told(const std::string& scene, const std::string& raceType, double seconds) {
  RegisterAllTypes();
  gl::EngineOptions o;
  o.seed = 1;
  o.autopilot = true;
  o.captureTranscript = true;
  gl::Engine engine(o);
  engine.prefs().SetString("RaceType", raceType);
  EXPECT_TRUE(engine.LoadFirstScene(scene)) << scene;
  const double dt = 1.0 / 60.0;
  for (int f = 0; f < int(seconds / dt); ++f) engine.Frame(dt, dt);
  std::string told;
  for (const gl::Json& e : gl::Transcript::Captured()) told += gl::DumpJson(e) + "\n";
  return told + gl::DumpJson(gl::DumpWorld(engine));
}

}  // namespace

// Nothing one engine sets reaches the next in the same process, so a run tells the same
// whatever ran before it: a race and a career level, an engine that spends and picks another
// level, then the race and the level again.
TEST(EngineAfterEngine, ARunTellsTheSameWhateverRanBeforeIt) {
  const std::string race = content::TrackScenes().front();
  std::string firstRace = Told(race, "LapKnockout", 12);
  std::string firstLevel = Told("GamePlay", "Circuit", 6);
  {
    gl::Engine between;
    save_data::instance().CurrentLevel = 4;
    save_data::instance().CurrentPlayer = 2;
    Wallet::Add(900);
  }
  // Compared whole, not printed: a run's transcript and state are many thousand lines.
  EXPECT_TRUE(firstRace == Told(race, "LapKnockout", 12)) << "the race told differently";
  EXPECT_TRUE(firstLevel == Told("GamePlay", "Circuit", 6)) << "the level told differently";
}
