#pragma once
#include <string>

#include "platform/core/Instance.h"
#include "platform/core/Object.h"
#include "platform/serialize/Reflect.h"

namespace gl {

class GameObject;
class RacerStats;

// The race vocabulary the kit shares with the race controller. Scene files and the
// preference store spell these by enumerator name, so the names are a stored format.
enum class RaceType { Circuit, LapKnockout, TimeTrial, SpeedTrap, Checkpoints, Elimination, Drift };
enum class RaceState { StartingGrid, Racing, Paused, Complete, KnockedOut, Replay };
enum class TimerType { CountUp, CountDown };

// How kit components reach the race controller without knowing the game: the game's race
// controller implements this and registers itself in `instance` when it is created. Only one
// live race controller exists per scene; a kit component that finds no instance carries on
// without the race.
class RaceController {
 public:
  static inline const Instance<RaceController> instance;

  virtual ~RaceController();

  // Configuration the kit reads.
  virtual RaceType raceType() const = 0;
  virtual RaceState raceState() const = 0;
  virtual TimerType raceTimerType() const = 0;
  virtual int raceTotalLaps() const = 0;
  virtual bool raceShowsInfoMessages() const = 0;
  virtual bool raceContinuesAfterFinish() const = 0;
  virtual bool raceForcesWrongwayRespawn() const = 0;
  virtual bool raceHasStarted() const = 0;
  virtual bool raceHasCompleted() const = 0;
  virtual float raceInitialCheckpointTime() const = 0;
  virtual float raceDriftTimeLimit() const = 0;
  virtual float raceEliminationCounter() const = 0;
  virtual GameObject* raceCheckpointContainer() const = 0;
  virtual std::string FormatRaceTime(float seconds) const = 0;

  // Ghosts, replays, respawns and knockouts: what the recorders and the racers ask of the race.
  virtual bool raceEnablesGhostVehicle() const = 0;
  // A see-through copy of the racer that replays the racer's GhostRecorder lap.
  virtual void CreateGhostVehicle(GameObject* racer) = 0;
  // The racer's driver and input switch off, its race marked finished.
  virtual void DisableRacerInput(GameObject* racer) = 0;
  // The last-placed racer still in the race; null when there is none.
  virtual RacerStats* GetLastPlace() = 0;

  // The stored race preferences, written by RacePrefsLoader when the controller is created.
  virtual void SetPlayerVehicle(const TemplateRef& vehicle) = 0;
  virtual void SetPlayerName(const std::string& name) = 0;
  virtual void SetTotalLaps(int laps) = 0;
  virtual void SetTotalRacers(int racers) = 0;
  // Difficulty levels by their AiDriver value (1 Easy, 2 Meduim, 3 Hard).
  virtual void SetAiDifficultyLevel(int level) = 0;
  virtual void SetRaceType(RaceType type) = 0;

  // Calls the kit makes into the race.
  virtual void RacerFinished(RacerStats& racer, int rank) = 0;
  virtual void RacerKnockedOut(RacerStats& racer, const std::string& reason) = 0;
  virtual void RequestRespawn(RacerStats& racer) = 0;
  virtual void RequestPause() = 0;

  // The race flow the kit's HUD and starters drive.
  virtual bool raceTimeTrialAutoDrive() const = 0;
  // Gold, silver and bronze drift-score thresholds, in points.
  virtual float raceDriftThreshold(int medal) const = 0;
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
