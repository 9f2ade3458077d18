#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racekit/GhostRecorder.h"
#include "platform/racekit/PathCircuit.h"
#include "platform/racekit/RaceController.h"
#include "platform/racekit/RacerStats.h"
#include "platform/vehicle/VehicleController.h"

namespace gl {
namespace {
// Seconds a racer stays overturned, or keeps driving the wrong way, before it is put back.
constexpr float kRespawnAfter = 5.f;
// Travelling backwards along the path faster than this (m/s) is driving the wrong way;
// a car rolling back a little on a slope is not.
constexpr float kWrongWaySpeed = 2.f;
}  // namespace

void RacerStats::CheckRespawn() {
  RaceController* race = RaceController::instance;
  PathCircuit* p = path_.get();
  if (!race || !race->raceHasStarted() || !p) {
    overturnedTime_ = wrongWayTime_ = 0;
    wrongWay = false;
    return;
  }
  bool overturned = false;
  if (auto* vehicle = gameObject()->GetComponent<VehicleController>())
    overturned = vehicle->overturned();
  else
    overturned = transform().up().y < 0.3f;
  wrongWay = false;
  if (auto* body = gameObject()->GetComponent<Rigidbody>()) {
    glm::vec3 along = p->DirectionAt(distance);
    wrongWay = glm::dot(body->velocity(), along) < -kWrongWaySpeed;
  }
  float dt = Time::deltaTime();
  overturnedTime_ = overturned ? overturnedTime_ + dt : 0.f;
  wrongWayTime_ = wrongWay && race->raceConfig().forcesWrongwayRespawn ? wrongWayTime_ + dt : 0.f;
  if (overturnedTime_ >= kRespawnAfter || wrongWayTime_ >= kRespawnAfter) {
    overturnedTime_ = wrongWayTime_ = 0;
    race->RequestRespawn(gameObject());
  }
}

void RacerStats::CheckLapKnockout() {
  RaceController* race = RaceController::instance;
  if (!race || race->raceRules().knockout != RaceRules::Knockout::LastAtLapEnd) return;
  // This racer is the second-to-last still racing to complete this lap: the one left behind
  // is out.
  int inRace = 0, behind = 0;
  for (RacerStats* r : Engine::Current()->FindObjectsOfType<RacerStats>()) {
    if (!r->racing()) continue;
    ++inRace;
    if (r->laps < laps) ++behind;
  }
  if (inRace < 2 || behind != 1) return;
  if (RacerStats* last = race->GetLastPlace())
    if (last != this) race->RacerKnockedOut(*last, "knocked out");
}

void RacerStats::LapLineCrossed() {
  RaceController* race = RaceController::instance;
  if (!race || !race->raceRules().ghost || !enabled()) return;
  auto* ghost = gameObject()->GetComponent<GhostRecorder>();
  if (!ghost) return;
  // The line that starts the first lap ends none.
  ghost->LapLineCrossed(laps >= 1 ? lapTime : -1.f);
  if (laps >= 1 && race->raceConfig().enablesGhostVehicle && ghost->bestLap())
    race->CreateGhostVehicle(gameObject());
}

}  // namespace gl
