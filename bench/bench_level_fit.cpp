// Level fit: the autopilot drives every career level under both sceneries and each level's time
// limit is set against its time. A level fits when the autopilot finishes with time to spare,
// but not so much that the clock never matters. Prints one row per level and scenery; exits 1
// when a level does not fit.
#include <cstdio>
#include <memory>

#include "app/AllTypes.h"
#include "career/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "progress/save_data.h"
#include "race/RaceManager.h"

namespace {
struct Run {
  float limit = 0;
  float driven = -1;  // seconds from the end of the countdown to the finish; -1 when never reached
};

Run DriveLevel(int level, int mode) {
  gl::EngineOptions o;
  o.seed = 1;
  o.autopilot = true;
  gl::Engine e(o);
  e.prefs().SetInt("Mode", mode);
  save_data::instance().CurrentLevel = level;
  e.LoadFirstScene("GamePlay");
  Run run;
  double started = -1;
  const double dt = 1.0 / 60.0;
  for (int f = 0; f < 60 * 240; ++f) {
    e.Frame(dt, dt);
    GameManager* gm = GameManager::instance;
    RaceManager* race = RaceManager::instance;
    if (!gm || !race) continue;
    if (started < 0 && race->timeLevelCheck) {
      started = gl::Time::timeAsDouble();
      run.limit = gm->MyLevels[level].LevelTime;
    }
    if (started >= 0 && gm->CompletePanel && gm->CompletePanel->activeSelf()) {
      // The panel comes up one second after the finish.
      run.driven = float(gl::Time::timeAsDouble() - started - 1.0);
      break;
    }
    if (gm->FailPanel && gm->FailPanel->activeSelf()) break;
  }
  return run;
}
}  // namespace

int main() {
  RegisterAllTypes();
  gl::Log::SetStderr(false);
  bool fits = true;
  std::printf("level  scenery  limit  autopilot  spare\n");
  for (int level = 0; level < 16; ++level)
    for (int mode : {0, 1}) {
      Run r = DriveLevel(level, mode);
      float spare = r.limit - r.driven;
      // A good driver beats the autopilot; a few seconds in hand at its pace leaves room for a
      // mistake without making the clock toothless.
      bool ok = r.driven > 0 && spare >= 3 && spare <= r.limit * 0.35f;
      fits = fits && ok;
      std::printf("%5d  %-7s  %5.1f  %9.1f  %5.1f%s\n", level, mode == 0 ? "dirt" : "snow", r.limit,
                  r.driven, r.driven > 0 ? spare : 0.f, ok ? "" : "  DOES NOT FIT");
    }
  return fits ? 0 : 1;
}
