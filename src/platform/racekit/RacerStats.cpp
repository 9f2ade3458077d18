#include "platform/racekit/RacerStats.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Time.h"
#include "platform/racekit/AiDriver.h"
#include "platform/racekit/PathCircuit.h"
#include "platform/racekit/PlayerInput.h"
#include "platform/racekit/RaceController.h"
#include "platform/vehicle/DriveControl.h"

namespace gl {

PathCircuit* RacerStats::path() {
  if (!path_) path_ = Engine::Current()->FindObjectOfType<PathCircuit>();
  return path_.get();
}

float RacerStats::totalDistance() const {
  float len = path_ ? path_->totalLength() : 0.f;
  return float(laps) * len + distance;
}

void RacerStats::Start() {
  PathCircuit* p = path();
  if (!p || p->totalLength() <= 0) return;
  distance = p->DistanceOf(transform().position());
  // A grid behind the start line: crossing it first starts lap one rather than ending it.
  if (distance > p->totalLength() * 0.5f) laps = -1;
  bestLaps_ = laps;
}

void RacerStats::Update() {
  PathCircuit* p = path();
  if (!p) return;
  float len = p->totalLength();
  if (len <= 0) return;
  RaceController* race = RaceController::instance;
  if (race && race->raceHasStarted() && racing()) lapTime += Time::deltaTime();
  float before = distance;
  int lapsBefore = laps;
  distance = p->DistanceOf(transform().position(), distance);
  if (before > len * 0.75f && distance < len * 0.25f) ++laps;
  if (before < len * 0.25f && distance > len * 0.75f) --laps;
  CheckRespawn();
  // Only a lap beyond the best reached so far counts: backing over the line and crossing it
  // again gains nothing.
  if (laps > lapsBefore && laps > bestLaps_) {
    bestLaps_ = laps;
    if (laps >= 1) LapCompleted();
    LapLineCrossed();
    lapTime = 0;
  }
}

void RacerStats::LapCompleted() {
  RaceController* race = RaceController::instance;
  if (!race || !racing()) return;
  lastLapTime = lapTime;
  if (CompareTag("Player")) {
    std::string scene = Engine::Current()->activeScene().name;
    std::string floatKey = "BestTimeFloat" + scene;
    if (!Prefs::HasKey(floatKey) || Prefs::GetFloat(floatKey) > lapTime) {
      Prefs::SetString("BestTime" + scene, race->FormatRaceTime(lapTime));
      Prefs::SetFloat(floatKey, lapTime);
      if (race->raceShowsInfoMessages()) Log::Info("New best time!");
    }
  }
  CheckLapKnockout();
  RaceType type = race->raceType();
  bool endsByLaps = type == RaceType::Circuit || type == RaceType::SpeedTrap ||
                    type == RaceType::LapKnockout || type == RaceType::Checkpoints ||
                    (type == RaceType::Drift && race->raceTimerType() == TimerType::CountUp);
  if (endsByLaps && laps >= race->raceTotalLaps()) FinishRace();
}

void RacerStats::FinishRace() {
  if (finished) return;
  RaceController* race = RaceController::instance;
  int before = 0;
  for (RacerStats* r : Engine::Current()->FindObjectsOfType<RacerStats>())
    before += r != this && r->finished;
  finished = true;
  rank = before + 1;
  // After the line a racer drives on under the computer, or rolls to a stop.
  bool drive = race && race->raceContinuesAfterFinish();
  if (drive) {
    if (auto* input = gameObject()->GetComponent<PlayerInput>()) input->setEnabled(false);
    AiDriver* ai = gameObject()->GetComponent<AiDriver>();
    if (!ai) ai = gameObject()->AddComponent<AiDriver>();
    ai->setEnabled(true);
  } else if (auto* control = gameObject()->GetComponent<DriveControl>()) {
    control->SetInputs(0, 0, 1, false);
    control->SetInputEnabled(false);
  }
  if (race) race->RacerFinished(*this, rank);
}

void RacerStats::Reflect(Reflector& r) {
  r.Field("racerName", racerName);
  r.Field("finished", finished);
  r.Field("knockedOut", knockedOut);
  r.Field("distance", distance);
  r.Field("laps", laps);
  r.Field("rank", rank);
  r.Field("lapTime", lapTime);
  r.Field("lastLapTime", lastLapTime);
  r.Field("wrongWay", wrongWay);
}

}  // namespace gl
