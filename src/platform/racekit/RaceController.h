#pragma once
#include <string>
#include <vector>

#include "platform/core/Instance.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"
#include "platform/racekit/RaceRules.h"

namespace gl {

class GameObject;
class RacerStats;

// The race vocabulary the kit shares with the race controller. Scene files and the
// preference store spell these by enumerator name, so the names are a stored format.
enum class RaceType { Circuit, LapKnockout, TimeTrial, SpeedTrap, Checkpoints, Elimination, Drift };
enum class RaceState { StartingGrid, Racing, Paused, Complete, KnockedOut, Replay };
enum class TimerType { CountUp, CountDown };

// The race's own settings that the kit reads, as they stand now: the scene, the stored race
// settings and the type adjustment set them, and they may change until the start.
struct RaceConfig {
  TimerType timerType = TimerType::CountUp;
  int totalLaps = 3;
  bool showsInfoMessages = true;
  bool continuesAfterFinish = true;
  bool forcesWrongwayRespawn = false;
  bool enablesGhostVehicle = true;
  bool timeTrialAutoDrive = true;
  float initialCheckpointTime = 10;  // seconds
  float driftTimeLimit = 60;         // seconds: the race's time limit
  // Gold, silver and bronze drift-score thresholds, in points.
  float medalPoints[3] = {10000, 5000, 1000};
};

// What a racer's place pays, as the results table shows it: the currency and the names of what
// it unlocks. Empty for a racer who earns nothing.
struct RacePrize {
  int currency = 0;
  std::vector<std::string> unlocks;
  bool empty() const { return currency <= 0 && unlocks.empty(); }
};

// How kit components reach the race controller without knowing the game: the game's race
// controller implements this and registers itself in `instance` when it is created. Only one
// live race controller exists per scene; a kit component that finds no instance carries on
// without the race.
class RaceController {
 public:
  static inline const Instance<RaceController> instance;

  virtual ~RaceController();

  // The rules of the race being run (the kit reads these, never the race type) and its
  // settings as they stand.
  virtual const RaceRules& raceRules() const = 0;
  virtual RaceConfig raceConfig() const = 0;
  virtual RaceState raceState() const = 0;
  virtual bool raceHasStarted() const = 0;
  virtual bool raceHasCompleted() const = 0;
  virtual float raceEliminationCounter() const = 0;
  virtual GameObject* raceCheckpointContainer() const = 0;
  virtual std::string FormatRaceTime(float seconds) const = 0;
  // What `racer`, standing at `place` of the results (its medal in a medal race), is paid. A
  // race without prizes pays nothing.
  virtual RacePrize PrizeOf(const RacerStats& racer, int place) const;

  // Ghosts, replays, respawns and knockouts: what the recorders and the racers ask of the race.
  // A see-through copy of the racer that replays the racer's GhostRecorder lap.
  virtual void CreateGhostVehicle(GameObject* racer) = 0;
  // The racer's driver and input switch off, its race marked finished.
  virtual void DisableRacerInput(GameObject* racer) = 0;
  // The last-placed racer still in the race; null when there is none.
  virtual RacerStats* GetLastPlace() = 0;

  // Calls the kit makes into the race.
  virtual void RacerFinished(RacerStats& racer, int rank) = 0;
  virtual void RacerKnockedOut(RacerStats& racer, const std::string& reason) = 0;
  // The one way to ask for a racer to be put back on the path: an overturned or stuck car, the
  // player's respawn key, a racer gone astray. An object that is no racer is refused.
  virtual void RequestRespawn(GameObject* racer) = 0;
  // The player's pause key and the HUD's pause and resume controls.
  virtual void RequestPause() = 0;

  // The race flow the kit's HUD and starters drive.
  // Starts the countdown after `delay` seconds (RaceHud's start control on the grid).
  virtual void BeginCountdown(float delay) = 0;
  // The start signal: inputs on, recording, raceStarted (TimeTrialStarter in a time trial).
  virtual void StartRace() = 0;
  virtual void SwitchRaceState(RaceState state) = 0;

 protected:
  RaceController() = default;
  // Clears `instance` when it still points at this controller.
  void Unregister();
};

}  // namespace gl

GL_ENUM_NAMES(gl::RaceType, "Circuit", "LapKnockout", "TimeTrial", "SpeedTrap", "Checkpoints",
              "Elimination", "Drift")
GL_ENUM_NAMES(gl::RaceState, "StartingGrid", "Racing", "Paused", "Complete", "KnockedOut", "Replay")
GL_ENUM_NAMES(gl::TimerType, "CountUp", "CountDown")
