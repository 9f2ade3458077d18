// The ghost car of time trials, switching a racer's input off, and the replay after the race.
#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transcript.h"
#include "platform/racekit/AiDriver.h"
#include "platform/racekit/GhostRecorder.h"
#include "platform/racekit/PlayerInput.h"
#include "platform/racekit/RaceCameraRig.h"
#include "platform/racekit/RaceHud.h"
#include "platform/racekit/ReplayRecorder.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/DriveControl.h"
#include "race/RaceManager.h"

namespace {
constexpr const char* kGhostFallbackShader = "Transparent/Diffuse";
}

// Replaces the current ghost, if there is one, with a copy of the racer. The copy is relabelled,
// restyled and cut off from its drivers before its recorder is given the racer's best lap. A null
// racer leaves the current ghost in place.
void RaceManager::CreateGhostVehicle(gl::GameObject* racer) {
  if (!racer) return;
  gl::Engine* engine = gl::Engine::Current();
  if (gl::GameObject* old = activeGhostCar.get()) {
    // Hidden at once, so only the new ghost is seen (and found by name) before the old one goes.
    old->SetActive(false);
    engine->Destroy(old);
  }
  gl::GameObject* ghost = engine->Instantiate(racer, glm::vec3(0), glm::quat(1, 0, 0, 0));
  if (!ghost) return;
  ghost->name = "Ghost";
  ghost->tag = "Untagged";
  activeGhostCar = ghost;
  ChangeLayer(ghost, "IgnoreCollision");
  ChangeMaterial(ghost);
  DisableRacerInput(ghost);
  auto* source = racer->GetComponent<gl::GhostRecorder>();
  auto* player = ghost->GetComponent<gl::GhostRecorder>();
  // The lap comes from the racer's recorder but is played by the copy's own. If either recorder or
  // the lap is missing, the ghost still exists and stays in activeGhostCar, with only a warning
  // logged.
  if (source && player && source->bestLap()) {
    player->StartGhost(source->bestLap());
    gl::Log::Info("RaceManager: the ghost car replays a lap of " +
                  FormatTime(source->bestLap()->lapTime));
  } else
    gl::Log::Warning("RaceManager: " + racer->name + " has no recorded lap for its ghost");
}

void RaceManager::ChangeMaterial(gl::GameObject* racer) {
  if (!racer) return;
  std::shared_ptr<gl::Material> ghostLook;
  if (useGhostMaterial) {
    ghostLook = gl::Material::Load(ghostMaterial.path);
    if (!ghostLook)
      gl::Log::Error("RaceManager: useGhostMaterial is set but ghostMaterial \"" +
                     ghostMaterial.path + "\" cannot be loaded; the ghost is see-through instead");
  }
  // An empty ghostShader takes the fallback silently, while a name that does not exist is logged
  // first. A loaded ghost material skips that check, since the shader is then not applied.
  std::string shader = ghostShader.empty() ? kGhostFallbackShader : ghostShader;
  if (!ghostLook && !gl::Material::ShaderExists(shader)) {
    gl::Log::Error("RaceManager: ghostShader \"" + shader + "\" does not exist; using " +
                   kGhostFallbackShader);
    shader = kGhostFallbackShader;
  }
  // Out-of-range settings are pulled to the nearest end: 1.5 becomes 1 and -0.2 becomes 0, while
  // the default 0.3 passes unchanged.
  float alpha = std::clamp(ghostAlpha, 0.f, 1.f);
  for (gl::MeshRenderer* r : racer->GetComponentsInChildren<gl::MeshRenderer>()) {
    size_t slots = r->sharedMaterials().size();
    if (slots == 0) continue;
    if (ghostLook) {
      // One shared material fills every slot, so a renderer with three slots keeps three.
      r->setSharedMaterials(std::vector<std::shared_ptr<gl::Material>>(slots, ghostLook));
      continue;
    }
    // The renderer's own copies: the car the ghost was copied from keeps its looks.
    for (auto& m : r->materials()) {
      if (!m) continue;
      m->setShader(shader);
      m->color.a = alpha;
    }
  }
}

// Serves both a new ghost and the racers of a replay. The finished flag is set directly, without
// going through RacerFinished.
void RaceManager::DisableRacerInput(gl::GameObject* racer) {
  if (!racer) return;
  if (auto* input = racer->GetComponent<gl::PlayerInput>()) input->setEnabled(false);
  if (auto* ai = racer->GetComponent<gl::AiDriver>()) ai->setEnabled(false);
  if (auto* stats = racer->GetComponent<gl::RacerStats>())
    if (!stats->finished) stats->finished = true;
  for (auto& c : racer->components())
    if (auto* drive = dynamic_cast<gl::DriveControl*>(c.get())) {
      // Zeroed as well as disabled, so the last inputs given are not left standing on the car.
      drive->SetInputs(0, 0, 0, false);
      drive->SetInputEnabled(false);
    }
}

// Looks only on this object, and without a recorder there nothing is recorded. AutoStartReplay
// also searches the scene.
void RaceManager::RecordReplay(const std::vector<gl::RacerStats*>& racers) {
  if (auto* replay = gameObject()->GetComponent<gl::ReplayRecorder>())
    replay->StartRecording(racers);
}

void RaceManager::AutoStartReplay() {
  auto* replay = gameObject()->GetComponent<gl::ReplayRecorder>();
  if (!replay) replay = gl::Engine::Current()->FindObjectOfType<gl::ReplayRecorder>();
  // Leaving here, before anything is changed, keeps the race state as it was when there is nothing
  // to play.
  if (!replay || replay->TotalFrames() <= 0) return;
  if (auto* hud = gl::Engine::Current()->FindObjectOfType<gl::RaceHud>())
    hud->StartScreenFadeOut(0.5f);
  // The HUD is not told: the race's end switches to Complete right after, over the replay.
  _raceState = RaceState::Replay;
  // The state was assigned directly, not through SwitchRaceState, so the transcript entry is
  // written here.
  gl::Transcript::Emit("race", {{"state", "Replay"}});
  replay->Play();
  if (auto* rig = gl::Engine::Current()->FindObjectOfType<gl::RaceCameraRig>())
    rig->ActivateCinematicCamera();
  // Keeps the player and AI drivers from steering cars that the replay is showing.
  for (gl::GameObject* racer : replay->RecordedRacers()) DisableRacerInput(racer);
}
