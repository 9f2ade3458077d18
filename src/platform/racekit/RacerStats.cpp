/*
 * Follows one racer through a race: its place on the path, its laps, clocks and scores, and its
 * finish. Update advances the clocks, then measures the distance and detects line crossings, which
 * can complete a lap and end the race. Trigger contacts add checkpoint time or trap speeds. A race
 * ends through the lap count, a clock that runs out or an outside call to FinishRace, and the race
 * controller is told of the result. What ends or scores a race comes from its RaceRules row.
 */
#include "platform/racekit/RacerStats.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racekit/AiDriver.h"
#include "platform/racekit/DriftScorer.h"
#include "platform/racekit/PathCircuit.h"
#include "platform/racekit/PlayerInput.h"
#include "platform/racekit/RaceAudio.h"
#include "platform/racekit/RaceCheckpoint.h"
#include "platform/racekit/RaceController.h"
#include "platform/racekit/RaceHud.h"
#include "platform/racekit/RacePrefKeys.h"
#include "platform/racekit/StandingsBoard.h"
#include "platform/vehicle/DriveControl.h"

namespace gl {
namespace {
// Every racer that has woken and not yet been destroyed, whether shown or not.
struct LiveRacers {
  // Held as Component pointers, the type passed to InHierarchyOrder; Awake adds nothing but
  // RacerStats, so the cast back in FindAll holds.
  std::vector<Component*> racers;
};
}  // namespace

void RacerStats::Awake() { Engine::Current()->State<LiveRacers>().racers.push_back(this); }
void RacerStats::OnDestroy() {
  // Must run before the object is gone, or FindAll would hand out a dangling pointer.
  if (Engine* e = Engine::Current()) std::erase(e->State<LiveRacers>().racers, this);
}

std::vector<RacerStats*> RacerStats::FindAll() {
  Engine* e = Engine::Current();
  std::vector<RacerStats*> out;
  for (Component* c : e->InHierarchyOrder(e->State<LiveRacers>().racers))
    out.push_back(static_cast<RacerStats*>(c));
  return out;
}

// Looked up on first use and again while none is found.
PathCircuit* RacerStats::path() {
  if (!path_) path_ = Engine::Current()->FindObjectOfType<PathCircuit>();
  return path_.get();
}

// Two laps of a 1000 m path plus 250 m give 2250; a racer on the grid at 950 m with laps at -1
// gives -50, so it ranks behind the line. Until path() has found the path, the laps add nothing.
float RacerStats::totalDistance() const {
  float len = path_ ? path_->totalLength() : 0.f;
  return float(laps) * len + distance;
}

void RacerStats::Start() {
  if (RaceController* race = RaceController::instance; race && !race->raceHasStarted())
    raceTimer = StartingTime(*race);
  PathCircuit* p = path();
  if (!p || p->totalLength() <= 0) return;
  distance = p->DistanceOf(transform().position());
  // A grid behind the start line: crossing it first starts lap one rather than ending it.
  if (distance > p->totalLength() * 0.5f) laps = -1;
  // Starts level with laps, so that the first crossing from a grid behind the line (-1 to 0)
  // counts as progress.
  bestLaps_ = laps;
}

void RacerStats::Update() {
  RaceController* race = RaceController::instance;
  // Only the clocks stop for a racer that is out; distance and laps below go on being tracked
  // while it drives on.
  if (race && race->raceHasStarted() && racing()) {
    lapTime += Time::deltaTime();
    raceTime += Time::deltaTime();
    TickTimer();
  } else if (race && !race->raceHasStarted()) {
    // On the grid and through the countdown the clock shows what it will start from.
    raceTimer = StartingTime(*race);
  }
  PathCircuit* p = path();
  if (!p) return;
  float len = p->totalLength();
  if (len <= 0) return;
  float before = distance;
  int lapsBefore = laps;
  // The search stays near the last known distance, so the distance only moves continuously:
  // reaching the last quarter before the line means most of the lap has been covered.
  distance = p->DistanceOf(transform().position(), distance);
  // On a 1000 m path, going from 990 to 5 is a forward crossing and from 5 to 990 a backward one.
  if (before > len * 0.75f && distance < len * 0.25f) ++laps;
  if (before < len * 0.25f && distance > len * 0.75f) --laps;
  CheckRespawn();
  // Only a lap beyond the best reached so far counts: backing over the line and crossing it
  // again gains nothing.
  if (laps > lapsBefore && laps > bestLaps_) {
    bestLaps_ = laps;
    // Checkpoints and traps can be taken again in the new lap.
    taken_.clear();
    // The crossing from the grid brings laps to 0 and completes nothing. This has to come before
    // lapTime is cleared, since LapCompleted reads the full lap from it.
    if (laps >= 1) LapCompleted();
    LapLineCrossed();
    lapTime = 0;
  }
}

// Both are needed: an elimination race has a countdown timer type but no starting time, so its
// racers count up.
bool RacerStats::CountsDown(const RaceController& race) {
  return race.raceConfig().timerType == TimerType::CountDown &&
         race.raceRules().clockFrom != RaceRules::ClockFrom::Nothing;
}

float RacerStats::StartingTime(const RaceController& race) {
  if (!CountsDown(race)) return 0.f;
  return race.raceRules().clockFrom == RaceRules::ClockFrom::CheckpointTime
             ? race.raceConfig().initialCheckpointTime
             : race.raceConfig().driftTimeLimit;
}

// Update calls this only with a race that has started, so the controller is not checked again
// here.
void RacerStats::TickTimer() {
  RaceController* race = RaceController::instance;
  bool down = CountsDown(*race);
  // The first tick sets the clock afresh, then takes this frame's time from it or adds it.
  if (!timerRunning_) {
    timerRunning_ = true;
    raceTimer = StartingTime(*race);
  }
  if (!down) {
    raceTimer += Time::deltaTime();
    return;
  }
  raceTimer = std::max(0.f, raceTimer - Time::deltaTime());
  if (raceTimer > 0 || timedOut_) return;
  // Keeps the time-out from being reported twice, even if the clock stays at zero.
  timedOut_ = true;
  if (race->raceRules().outOfTime == RaceRules::OutOfTime::Finished)
    FinishRace();
  else
    race->RacerKnockedOut(*this, "timed out");
}

void RacerStats::OnTriggerEnter(Collider& other) {
  RaceCheckpoint* cp = other.gameObject()->GetComponent<RaceCheckpoint>();
  RaceController* race = RaceController::instance;
  if (!cp || !race || !race->raceHasStarted() || !racing()) return;
  // One checkpoint counts once per lap, however often the car touches its trigger.
  for (auto& t : taken_)
    if (t.get() == cp) return;
  taken_.emplace_back(cp);
  TakeCheckpoint(*cp);
}

void RacerStats::TakeCheckpoint(RaceCheckpoint& cp) {
  RaceController* race = RaceController::instance;
  bool player = CompareTag("Player");
  RaceHud* hud = player ? Engine::Current()->FindObjectOfType<RaceHud>() : nullptr;
  float kmh = 0;
  bool checkpoint = false;
  const RaceRules& rules = race->raceRules();
  if (cp.kind == RaceCheckpoint::Kind::Checkpoint && rules.checkpointsAddTime) {
    raceTimer += cp.timeToAdd;
    checkpoint = true;
  } else if (cp.kind == RaceCheckpoint::Kind::SpeedTrap && rules.speedTrapsScore) {
    Rigidbody* body = gameObject()->GetComponent<Rigidbody>();
    // Metres per second to km/h: 20 becomes 72. A racer without a body scores 0.
    kmh = body ? glm::length(body->velocity()) * 3.6f : 0.f;
    speedTrapTotal += kmh;
  } else {
    // A checkpoint or trap that this type of race does not use has no effect, not even a sound.
    return;
  }
  if (!player) return;
  if (auto* audio = Engine::Current()->FindObjectOfType<RaceAudio>())
    audio->PlaySound("Checkpoint");
  if (!hud || !race->raceConfig().showsInfoMessages) return;
  if (checkpoint)
    hud->ShowCheckpointTime(cp.timeToAdd);
  else
    hud->ShowTrapSpeed(kmh);
}

void RacerStats::LapCompleted() {
  RaceController* race = RaceController::instance;
  if (!race || !racing()) return;
  lastLapTime = lapTime;
  // Zero stands for no lap yet, so the first lap is taken whatever its time.
  if (bestLapTime <= 0 || lapTime < bestLapTime) bestLapTime = lapTime;
  if (CompareTag("Player")) {
    std::string scene = Engine::Current()->activeScene().name;
    std::string floatKey = racekeys::BestTimeFloat(scene);
    // An equal time is not a new best.
    // A best that is not a number counts as none, so this lap replaces it.
    std::optional<float> best = Prefs::ReadFloat(floatKey);
    // The text and the number are written together so that the shown time matches the compared
    // one.
    if (!best || *best > lapTime) {
      Prefs::SetString(racekeys::BestTime(scene), race->FormatRaceTime(lapTime));
      Prefs::SetFloat(floatKey, lapTime);
      if (auto* hud = Engine::Current()->FindObjectOfType<RaceHud>()) {
        if (race->raceConfig().showsInfoMessages) hud->ShowNewBestTime(lapTime);
        hud->RefreshBestTime();
      }
    }
  }
  CheckLapKnockout();
  RaceRules::Laps counting = race->raceRules().laps;
  bool endsByLaps =
      counting == RaceRules::Laps::Count || (counting == RaceRules::Laps::CountUnlessTimed &&
                                             race->raceConfig().timerType == TimerType::CountUp);
  // In a three-lap race this is met as laps reaches 3, at the end of the third lap.
  if (endsByLaps && laps >= race->raceConfig().totalLaps) FinishRace();
}

void RacerStats::FinishRace() {
  if (finished) return;
  RaceController* race = RaceController::instance;
  // Banks the open slide before the rank is asked for, as a medal depends on the drift points.
  if (auto* scorer = gameObject()->GetComponent<DriftScorer>()) scorer->Bank();
  // With two others already finished, this racer gets finishOrder 3.
  int before = 0;
  for (RacerStats* r : Engine::Current()->FindObjectsOfType<RacerStats>())
    before += r != this && r->finished;
  finished = true;
  finishOrder = before + 1;
  rank = finishOrder;
  // The board may replace the finishing order with a medal or a place by score; without a board
  // the order stands.
  if (auto* board = Engine::Current()->FindObjectOfType<StandingsBoard>())
    rank = board->FinishingRank(*this);
  // After the line a racer drives on under the computer, or rolls to a stop.
  bool drive = race && race->raceConfig().continuesAfterFinish;
  auto* input = gameObject()->GetComponent<PlayerInput>();
  AiDriver* ai = gameObject()->GetComponent<AiDriver>();
  if (drive) {
    if (input) input->setEnabled(false);
    // An opponent already has a driver; a player's car may get one only now.
    if (!ai) ai = gameObject()->AddComponent<AiDriver>();
    ai->setEnabled(true);
  } else {
    if (input) input->setEnabled(false);
    if (ai) ai->setEnabled(false);
    if (auto* control = gameObject()->GetComponent<DriveControl>()) {
      control->SetInputs(0, 0, 1, false);
      control->SetInputEnabled(false);
    }
  }
  // Comes last, so the race sees the final rank and a racer already marked finished.
  if (race) race->RacerFinished(*this, rank);
}

void RacerStats::Reflect(Reflector& r) {
  r.Field("racerName", racerName);
  r.Field("finished", finished);
  r.Field("knockedOut", knockedOut);
  r.Field("distance", distance);
  r.Field("laps", laps);
  r.Field("rank", rank);
  r.Field("finishOrder", finishOrder);
  r.Field("lapTime", lapTime);
  r.Field("lastLapTime", lastLapTime);
  r.Field("wrongWay", wrongWay);
  r.Field("bestLapTime", bestLapTime);
  r.Field("raceTimer", raceTimer);
  r.Field("raceTime", raceTime);
  r.Field("speedTrapTotal", speedTrapTotal);
  r.Field("driftPoints", driftPoints);
  r.Method("FinishRace", &RacerStats::FinishRace);
}

}  // namespace gl
