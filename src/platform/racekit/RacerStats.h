#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"

namespace gl {

class PathCircuit;
class RaceController;
class RaceCheckpoint;

// One per racer: who it is, how far round the path it has come, its clocks and scores.
class RacerStats : public Component {
 public:
  std::string racerName;  // the display name the HUD and the name tag show
  bool finished = false;
  bool knockedOut = false;
  float distance = 0;  // along the path, metres from the start line
  int laps = 0;        // times the start line was crossed forward after the first
  // Position counted from 1, as the standings last ranked it; at the finish, the finishing
  // position the race was told.
  int rank = 0;
  // 1 for the first racer over the line, 2 for the next; 0 while not finished.
  int finishOrder = 0;

  // Seconds into the current lap, counted up once the race has started, whatever the race's
  // timer type: lap times and best laps are always times taken.
  float lapTime = 0;
  float lastLapTime = 0;
  // Travelling against the path's direction, as of the last frame.
  bool wrongWay = false;
  float bestLapTime = 0;  // this race's best lap; 0 until a lap is done
  // The racer's race clock, by the race's timer type: seconds since the start counting up, or
  // seconds left counting down, from the race's initial checkpoint time in a checkpoint race and
  // its drift time limit in a timed drift race.
  float raceTimer = 0;
  // Seconds raced since the start signal, whatever the timer type; it stops at the racer's
  // finish, so a finished racer's is its race time.
  float raceTime = 0;
  // The speeds taken at speed traps, summed, in km/h.
  float speedTrapTotal = 0;
  // Points banked from slides (DriftScorer).
  float driftPoints = 0;

  // Still in the race: neither finished nor knocked out.
  bool racing() const { return !finished && !knockedOut; }
  // Laps plus the distance into the current one.
  float totalDistance() const;
  // Ends this racer's race: marks it finished, hands the car to the computer or switches its
  // input off (by the race's continue-after-finish switch) and tells the race with the
  // finishing position. A racer that has already finished is left alone.
  void FinishRace();

  // What FindObjectsOfType<RacerStats>() finds, in its order, without walking the scene.
  static std::vector<RacerStats*> FindAll();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter(Collider& other) override;
  void Reflect(Reflector& r) override;

 private:
  PathCircuit* path();
  void LapCompleted();

  // What a racer asks of the race beyond counting laps (RacerStatsRaceHooks.cpp): a respawn
  // when it has been overturned or driving the wrong way for a while, the knockout of the last
  // racer at a lap end, and the ghost of its best lap.
  void CheckRespawn();
  void CheckLapKnockout();
  void LapLineCrossed();
  float overturnedTime_ = 0;  // seconds
  float wrongWayTime_ = 0;    // seconds
  void TickTimer();
  // Checkpoint and timed drift races count the racer's clock down from a starting time.
  static bool CountsDown(const RaceController& race);
  static float StartingTime(const RaceController& race);
  void TakeCheckpoint(RaceCheckpoint& cp);
  Ref<PathCircuit> path_;
  int bestLaps_ = 0;
  bool timerRunning_ = false;
  bool timedOut_ = false;
  // Checkpoints and speed traps taken in the current lap.
  std::vector<Ref<RaceCheckpoint>> taken_;
};

}  // namespace gl
