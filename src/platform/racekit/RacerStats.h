#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/serialize/Reflect.h"

namespace gl {

class PathCircuit;

// One per racer: who it is and how far round the path it has come.
class RacerStats : public Component {
 public:
  std::string racerName;  // the display name the HUD and the name tag show
  bool finished = false;
  bool knockedOut = false;
  float distance = 0;  // along the path, metres from the start line
  int laps = 0;        // times the start line was crossed forward after the first
  // Position counted from 1, as the standings last ranked it.
  int rank = 0;

  // Seconds into the current lap, counted once the race has started.
  float lapTime = 0;
  float lastLapTime = 0;
  // Travelling against the path's direction, as of the last frame.
  bool wrongWay = false;

  // Still in the race: neither finished nor knocked out.
  bool racing() const { return !finished && !knockedOut; }

  // Laps plus the distance into the current one.
  float totalDistance() const;
  // Ends this racer's race: marks it finished, hands the car to the computer or switches its
  // input off (by the race's continue-after-finish switch) and tells the race with the
  // finishing position. A racer that has already finished is left alone.
  void FinishRace();

  void Start() override;
  void Update() override;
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
  Ref<PathCircuit> path_;
  int bestLaps_ = 0;
};

}  // namespace gl
