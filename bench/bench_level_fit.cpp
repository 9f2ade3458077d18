// Level fit: the autopilot drives every career level under both sceneries and each level's time
// limit is set against its time. A level fits when the autopilot finishes with time to spare,
// but not so much that the clock never matters. Prints one row per level and scenery; exits 1
// when a level does not fit. The limits are fitted with the career's first car (the Rover);
// `--car N` drives the career car N (CurrentPlayer: 0 Rover, 1 Sprinter, 2 Hauler) instead.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "ContentManifest.h"
#include "app/AllTypes.h"
#include "career/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racekit/RacerStats.h"
#include "progress/save_data.h"
#include "race/RaceManager.h"

namespace {
struct Run {
  float limit = 0;
  float driven = -1;  // seconds from the end of the countdown to the finish; -1 when never reached
};

// With `trace` set, prints the player's car once a second of the run: where it is, how fast it
// goes and how far along the course it has come.
Run DriveLevel(int level, int mode, int car, bool trace = false) {
  gl::EngineOptions o;
  o.seed = 1;
  o.autopilot = true;
  gl::Engine e(o);
  e.prefs().SetInt("Mode", mode);
  save_data::instance().CurrentLevel = level;
  save_data::instance().CurrentPlayer = car;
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
      // The clock is taken off once read, so a level the autopilot is too slow for still shows
      // how slow, and only a course it cannot finish at all reads as never finished.
      run.limit = gm->MyLevels[level].LevelTime;
      gm->MyLevels[level].LevelTime = 1e6f;
    }
    if (trace && started >= 0 && f % 60 == 0)
      if (auto* stats = e.FindObjectOfType<gl::RacerStats>()) {
        glm::vec3 p = stats->transform().position();
        auto* body = stats->gameObject()->GetComponent<gl::Rigidbody>();
        float speed = body ? glm::length(body->velocity()) : 0.f;
        std::printf("%6.1f s  (%7.1f, %5.1f, %7.1f)  %5.1f m/s  %6.1f m\n",
                    gl::Time::timeAsDouble() - started, p.x, p.y, p.z, speed, stats->distance);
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

int main(int argc, char** argv) {
  RegisterAllTypes();
  gl::Log::SetStderr(false);
  int car = 0;
  if (argc >= 3 && std::strcmp(argv[argc - 2], "--car") == 0) {
    car = std::atoi(argv[argc - 1]);
    argc -= 2;
  }
  if (argc == 3) {  // bench_level_fit LEVEL dirt|snow [--car N]: watch one run
    Run r = DriveLevel(std::atoi(argv[1]), std::strcmp(argv[2], "snow") == 0 ? 1 : 0, car, true);
    std::printf("limit %.1f  autopilot %.1f\n", r.limit, r.driven);
    return 0;
  }
  bool fits = true;
  std::printf("career car %d\nlevel  scenery  limit  autopilot  spare\n", car);
  for (int level = 0; level < content::LevelCount(); ++level)
    for (int mode : {0, 1}) {
      Run r = DriveLevel(level, mode, car);
      float spare = r.limit - r.driven;
      // A good driver beats the autopilot; a few seconds in hand at its pace leaves room for a
      // mistake without making the clock toothless. The first levels teach: their clocks are
      // set so a newcomer with the keys gets there (bench_playability), which leaves the
      // autopilot more in hand.
      bool teaching = level < content::kTeachingLevels;
      bool ok = r.driven > 0 && spare >= 3 && (teaching || spare <= r.limit * 0.35f);
      fits = fits && ok;
      std::printf("%5d  %-7s  %5.1f  %9.1f  %5.1f%s\n", level, mode == 0 ? "dirt" : "snow", r.limit,
                  r.driven, r.driven > 0 ? spare : 0.f, ok ? "" : "  DOES NOT FIT");
    }
  return fits ? 0 : 1;
}
