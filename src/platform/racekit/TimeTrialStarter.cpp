#include "platform/racekit/TimeTrialStarter.h"

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racekit/AiDriver.h"
#include "platform/racekit/RaceController.h"
#include "platform/racekit/RacerStats.h"
#include "platform/vehicle/DriveControl.h"

namespace gl {

void TimeTrialStarter::Start() {
  RaceController* race = RaceController::instance;
  if (!race) return;
  race->SwitchRaceState(RaceState::Racing);
  if (auto* body = gameObject()->GetComponent<Rigidbody>()) body->SetKinematic(false);
  for (auto& c : gameObject()->components())
    if (auto* drive = dynamic_cast<DriveControl*>(c.get())) drive->SetInputEnabled(true);
  autoDrive_ = race->raceConfig().timeTrialAutoDrive;
  if (autoDrive_) {
    AiDriver* ai = gameObject()->GetComponent<AiDriver>();
    if (!ai) ai = gameObject()->AddComponent<AiDriver>();
    ai->setEnabled(true);
  }
}

void TimeTrialStarter::Update() {
  RaceController* race = RaceController::instance;
  auto* stats = gameObject()->GetComponent<RacerStats>();
  // Behind the line the stats count lap -1; crossing it forward makes lap 0, the timed run.
  if (runStarted || !race || !stats || stats->laps < 0) return;
  runStarted = true;
  // The player takes over at the line, unless the computer drives the whole run.
  if (autoDrive_ && !Application::autopilot())
    if (auto* ai = gameObject()->GetComponent<AiDriver>()) ai->setEnabled(false);
  race->StartRace();
  setEnabled(false);
}

void TimeTrialStarter::Reflect(Reflector& r) { r.Field("runStarted", runStarted); }

}  // namespace gl
