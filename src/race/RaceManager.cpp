/*
 * Runs a race from the scene's settings to its result. Awake registers the manager and takes over
 * stored preferences; Start bends the settings to the race type, builds the path and spawns the
 * cars, which wait with their input off. The countdown then frees the player's car and calls
 * StartRace, and the player's finish leads to EndRace. Counts must be settled before cars are
 * spawned, and names are given only once all cars exist. _raceState drives the HUD panels, while
 * raceStarted and raceCompleted mark the run itself.
 */
#include "race/RaceManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transcript.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racekit/ChaseCamera.h"
#include "platform/racekit/DriftScorer.h"
#include "platform/racekit/GhostRecorder.h"
#include "platform/racekit/PathCircuit.h"
#include "platform/racekit/RaceAudio.h"
#include "platform/racekit/RaceCameraRig.h"
#include "platform/racekit/RaceHud.h"
#include "platform/racekit/RacePrefsLoader.h"
#include "platform/racekit/RacerMarker.h"
#include "platform/racekit/RacerNameTag.h"
#include "platform/racekit/ReplayRecorder.h"
#include "platform/racekit/StandingsBoard.h"
#include "platform/racekit/TimeTrialStarter.h"
#include "platform/vehicle/DriveControl.h"
#include "race/RaceLevelLink.h"
#include "shell/shared/soundsManager.h"

namespace {
// Every active object below root at any depth, parent before children, siblings in order.
void CollectActiveBelow(gl::GameObject* root, std::vector<gl::GameObject*>& out) {
  for (auto& ch : root->children()) {
    // An inactive object takes everything below it out too, so switching off one node or slot
    // removes its whole branch from the path or grid.
    if (!ch->activeInHierarchy()) continue;
    out.push_back(ch.get());
    CollectActiveBelow(ch.get(), out);
  }
}
}  // namespace

RaceManager::~RaceManager() {
  // Cleared only while it still points here, so a manager that has registered since keeps its
  // place.
  if (instance == this) instance = nullptr;
}

void RaceManager::Awake() {
  instance = this;
  gl::RaceController::instance = this;
  // With preferences off, the values set in the scene stand.
  if (!loadRacePreferences) return;
  if (auto* loader = gl::Engine::Current()->FindObjectOfType<gl::RacePrefsLoader>())
    ApplySettings(loader->LoadPreferences());
  else
    gl::Log::Warning("Add a DataLoader component to your scene to load race preferences!");
}

// A setting without a value leaves the scene's own in place. The numbers are taken as they come;
// SpawnRacers limits the lap and racer counts later.
void RaceManager::ApplySettings(const gl::RaceSettings& settings) {
  if (settings.playerVehicle) playerCar = *settings.playerVehicle;
  if (settings.playerName) playerName = *settings.playerName;
  if (settings.totalLaps) totalLaps = *settings.totalLaps;
  if (settings.totalRacers) totalRacers = *settings.totalRacers;
  if (settings.aiDifficulty)
    aiDifficulty = static_cast<gl::AiDriver::AiDifficulty>(*settings.aiDifficulty);
  if (settings.raceType) _raceType = *settings.raceType;
}

gl::RaceConfig RaceManager::raceConfig() const {
  // Built afresh from the fields at each call, so a copy taken before AdjustForRaceType has run
  // may still hold the scene's timer type and lap count.
  return {.timerType = timerType,
          .totalLaps = totalLaps,
          .showsInfoMessages = showRaceInfoMessages,
          .continuesAfterFinish = continueAfterFinish,
          .forcesWrongwayRespawn = forceWrongwayRespawn,
          .enablesGhostVehicle = enableGhostVehicle,
          .timeTrialAutoDrive = timeTrialAutoDrive,
          .initialCheckpointTime = initialCheckpointTime,
          .driftTimeLimit = driftTimeLimit,
          .medalPoints = {goldDriftPoints, silverDriftPoints, bronzeDriftPoints}};
}

void RaceManager::OnDestroy() {
  if (instance == this) instance = nullptr;
  Unregister();
}

void RaceManager::Start() {
  // The kit's HUD speaks the game's words and leaves for the garage unless the scene says else.
  if (auto* hud = gl::Engine::Current()->FindObjectOfType<gl::RaceHud>()) {
    // An exit the scene has set is kept, while the two reward texts below are replaced in every
    // case.
    if (hud->exitScene.empty()) hud->exitScene = "MainMenu";
    hud->currencyRewardText = "You won : {} Cr";
    hud->unlockRewardText = "You Unlocked : {}";
  }
  if (soundsManager::instance) soundsManager::instance->playMode1Sound();
  // Comes first because the race type may change the racer and lap counts that SpawnRacers works
  // with. ConfigureNodes follows so that raceDistance is set before the first car exists.
  AdjustForRaceType();
  ConfigureNodes();
  SpawnRacers();
}

void RaceManager::AdjustForRaceType() {
  using Rules = gl::RaceRules;
  const Rules& rules = raceRules();
  switch (rules.racers) {
    case Rules::Racers::AsSet:
      break;
    case Rules::Racers::AtLeastTwo:
      // A race against others needs an opponent: 0 or 1 becomes 2, while 6 stays 6.
      if (totalRacers <= 1) totalRacers = 2;
      break;
    case Rules::Racers::One:
      totalRacers = 1;
      break;
  }
  // One racer drops out per lap until one is left, so 6 racers need 5 laps. A single racer gives
  // 0, which SpawnRacers raises to 1.
  if (rules.lapsFromRacers) totalLaps = totalRacers - 1;
  switch (rules.clock) {
    case Rules::Clock::AsSet:
      break;
    case Rules::Clock::Up:
      timerType = TimerType::CountUp;
      break;
    case Rules::Clock::Down:
      timerType = TimerType::CountDown;
      break;
    case Rules::Clock::DownWhenTimeLimited:
      timerType = timeLimit ? TimerType::CountDown : TimerType::CountUp;
      break;
  }
  // Starts from the full time whatever value the scene holds, before Update first calls
  // CalculateEliminationTime.
  if (rules.knockout == Rules::Knockout::LastOnTimer) eliminationCounter = eliminationTime;
  // The rules can only take the replay and the starting grid away; a scene that has them off keeps
  // them off.
  if (!rules.replay) enableReplay = false;
  if (!rules.startingGrid) showStartingGrid = false;
  // A run that starts itself has no countdown: the music starts with the run.
  if (rules.selfStart)
    if (auto* audio = gl::Engine::Current()->FindObjectOfType<gl::RaceAudio>())
      if (audio->musicStartMode == gl::RaceAudio::MusicStartMode::BeforeCountdown)
        audio->musicStartMode = gl::RaceAudio::MusicStartMode::AfterCountdown;
}

// Turns each path node towards the one after it, then builds the path and takes its length as the
// race distance. Without a container or a PathCircuit it warns and leaves raceDistance as it was.
void RaceManager::ConfigureNodes() {
  if (!pathContainer) {
    gl::Log::Warning("RaceManager: no pathContainer set; the race has no path");
    return;
  }
  std::vector<gl::GameObject*> nodes;
  CollectActiveBelow(pathContainer, nodes);
  for (size_t i = 0; i < nodes.size(); ++i) {
    // The remainder closes the loop: with 5 nodes, node 4 looks at node 0.
    gl::GameObject* next = nodes[(i + 1) % nodes.size()];
    // A lone node is its own successor, and looking at its own position would give no direction.
    if (next != nodes[i]) nodes[i]->transform().LookAt(next->transform().position());
  }
  auto* path = pathContainer->GetComponent<gl::PathCircuit>();
  if (!path) {
    gl::Log::Warning("RaceManager: pathContainer \"" + pathContainer->path() +
                     "\" has no PathCircuit");
    return;
  }
  path->Build();
  // The distances are read only after Build. A path without any gives 0, since back() must not be
  // called on an empty vector.
  raceDistance = path->distances().empty() ? 0.f : path->distances().back();
}

// Gives null, after logging an error, when the template cannot be loaded; callers test the result
// or hand it to Hold, which accepts null.
gl::GameObject* RaceManager::Spawn(const gl::TemplateRef& tmpl, const glm::vec3& pos,
                                   const glm::quat& rot) {
  auto json = tmpl.Load();
  if (!json) {
    gl::Log::Error("RaceManager: cannot load the template " + tmpl.path);
    return nullptr;
  }
  return gl::Engine::Current()->InstantiateTemplate(*json, tmpl.path, pos, rot);
}

// Limits the counts to the slots there are, fills the slots in order, then sets up the camera, the
// names and the start. Without a player vehicle it stops before spawning anything, and no
// countdown begins.
void RaceManager::SpawnRacers() {
  if (playerCar.empty()) {
    gl::Log::Error("Please add a player vehicle!");
    return;
  }
  // The list is rebuilt from the container, so entries from the scene or from an earlier call do
  // not add to it.
  spawnpoints.clear();
  if (spawnpointContainer) {
    std::vector<gl::GameObject*> slots;
    CollectActiveBelow(spawnpointContainer, slots);
    for (gl::GameObject* s : slots) spawnpoints.emplace_back(s);
  }
  // The racer count is limited first because the player's rank is then limited by it: 8 racers and
  // rank 7 on 6 slots become 6 racers and rank 6.
  totalRacers = SetValue(totalRacers, static_cast<int>(spawnpoints.size()));
  playerStartRank = SetValue(playerStartRank, totalRacers);
  totalLaps = std::clamp(totalLaps, 1, 1000);

  if (_playerSpawnPosition == PlayerSpawnPosition::Randomized)
    playerStartRank = gl::Random::Range(1, totalRacers);  // 1 when there is one racer

  // Without duplicates each opponent uses up one template. Three templates cannot fill five
  // places, so drawing at random with repeats is switched on; otherwise the list would run out and
  // leave slots vacant.
  if (static_cast<int>(opponentCars.size()) < totalRacers - 1) {
    _aiSpawnType = AISpawnType::Randomized;
    allowDuplicateRacers = true;
  }

  gl::GameObject* player = nullptr;
  for (int i = 0; i < totalRacers && i < static_cast<int>(spawnpoints.size()); ++i) {
    gl::GameObject* slot = spawnpoints[i];
    // Ranks count from 1 and slots from 0, so rank 3 is slot 2.
    bool playerSlot = i == playerStartRank - 1;
    // With no opponent templates left the slot stays empty, but the player still gets a car.
    if (!playerSlot && !opponentCars.empty()) {
      // A slot whose object is gone puts the car at the origin, unturned.
      glm::vec3 pos = slot ? slot->transform().position() : glm::vec3(0);
      glm::quat rot = slot ? slot->transform().rotation() : glm::quat(1, 0, 0, 0);
      // Unless the choice is random, the first template is taken and then erased, so opponents
      // appear in the list's order.
      size_t pick = 0;
      if (_aiSpawnType == AISpawnType::Randomized)
        pick = static_cast<size_t>(gl::Random::Range(0, static_cast<int>(opponentCars.size())));
      // Copied, because the erase below would leave a reference pointing at another entry or past
      // the end.
      gl::TemplateRef tmpl = opponentCars[pick];
      bool keep = _aiSpawnType == AISpawnType::Randomized && allowDuplicateRacers;
      if (!keep) opponentCars.erase(opponentCars.begin() + static_cast<long>(pick));
      Hold(Spawn(tmpl, pos, rot), false);
    } else if (playerSlot) {
      const gl::RaceRules& rules = raceRules();
      gl::GameObject* at =
          rules.startsAtTimeTrialPoint && timeTrialStartPoint ? timeTrialStartPoint.get() : slot;
      glm::vec3 pos = at ? at->transform().position() : glm::vec3(0);
      glm::quat rot = at ? at->transform().rotation() : glm::quat(1, 0, 0, 0);
      player = Spawn(playerCar, pos, rot);
      Hold(player, true);
      // A recorder the template already carries is used as it is, so the car does not get a second
      // one.
      if (player && rules.ghost && enableGhostVehicle && !player->GetComponent<gl::GhostRecorder>())
        player->AddComponent<gl::GhostRecorder>();
      if (player && rules.timeTrialStarter) player->AddComponent<gl::TimeTrialStarter>();
      if (player && rules.driftScorer && !player->GetComponent<gl::DriftScorer>())
        player->AddComponent<gl::DriftScorer>();
    }
  }
  // The chase camera follows the car tagged "Player"; the template carries the tag.
  if (player && !player->CompareTag("Player")) player = gl::GameObject::FindWithTag("Player");
  // When no car was found the chase camera keeps the target it had.
  if (player)
    if (auto* chase = gl::Engine::Current()->FindObjectOfType<gl::ChaseCamera>(true))
      chase->target = player;

  if (auto* board = gl::Engine::Current()->FindObjectOfType<gl::StandingsBoard>())
    board->RefreshRacerCount();
  if (auto* hud = gl::Engine::Current()->FindObjectOfType<gl::RaceHud>()) hud->RefreshStandings();

  // Looks the racers up in the scene, so it has to come after the loop that spawns them.
  SetRacerPreferences();

  // While the grid is shown no countdown starts here; BeginCountdown has to be called to go on.
  if (showStartingGrid) {
    if (auto* rig = gl::Engine::Current()->FindObjectOfType<gl::RaceCameraRig>())
      rig->ActivateStartingGridCamera();
  } else {
    BeginCountdown(countdownDelay);
  }
}

void RaceManager::Hold(gl::GameObject* car, bool held) {
  // Null comes from a template that could not be loaded.
  if (!car) return;
  // Every racer waits for the start signal with its input off; the player's car is also
  // held in place, so nothing can nudge it off its slot before the last tick.
  for (auto& c : car->components())
    if (auto* drive = dynamic_cast<gl::DriveControl*>(c.get())) drive->SetInputEnabled(false);
  if (held)
    if (auto* body = car->GetComponent<gl::Rigidbody>()) body->SetKinematic(true);
}

namespace {
// Undoes only the kinematic hold. The input that Hold switched off stays off until StartRace.
void Release(gl::GameObject* car) {
  if (!car) return;
  if (auto* body = car->GetComponent<gl::Rigidbody>()) body->SetKinematic(false);
}
gl::GameObject* PlayerCar() { return gl::GameObject::FindWithTag("Player"); }
template <class T>
T* Find() {
  return gl::Engine::Current()->FindObjectOfType<T>();
}
}  // namespace

void RaceManager::BeginCountdown(float delay) { StartCoroutine(Countdown(delay)); }

// Counts down once a second and starts the race. With countdownFrom at 3 the count begins at 4 and
// the ticks show 3, 2 and 1. The tick to 0 shows nothing but frees the chase camera's car, and the
// next frame says "GO!" and calls StartRace.
gl::Routine RaceManager::Countdown(float delay) {
  // A run that starts itself gets no state change, camera switch or music from here.
  if (raceRules().selfStart) co_return;
  SwitchRaceState(RaceState::Racing);
  if (auto* rig = Find<gl::RaceCameraRig>()) rig->ActivatePlayerCamera();
  if (auto* audio = Find<gl::RaceAudio>())
    if (audio->musicStartMode == gl::RaceAudio::MusicStartMode::BeforeCountdown)
      audio->StartMusic();
  co_await gl::WaitForSeconds{delay};
  startCountdown = true;
  // One more than the first number shown, because a tick lowers the count before showing it.
  currentCountdownTime = countdownFrom + 1;
  // Clearing startCountdown from elsewhere ends the loop at its next check, without a start.
  while (startCountdown) {
    countdownTimer -= gl::Time::deltaTime();
    // Tested before the timer, so the count reaching 0 is acted on one frame later, after the last
    // tick's own work.
    if (currentCountdownTime <= 0) {
      startCountdown = false;
      if (auto* hud = Find<gl::RaceHud>()) hud->SetCountdownText("GO!");
      if (auto* audio = Find<gl::RaceAudio>()) audio->PlayStartRaceSound();
      // Finds the car by its tag, so it is freed even in a scene where no chase camera did so at
      // the last tick.
      Release(PlayerCar());
      iskinematic_Check = false;
      StartRace();
      // The race is already running; this second only keeps "GO!" on the screen.
      co_await gl::WaitForSeconds{1};
      if (auto* hud = Find<gl::RaceHud>()) hud->SetCountdownText("");
      co_await gl::NextFrame{};
      co_return;
    }
    // The small margin lets a tick fall due when rounding leaves a sliver such as 0.004 on the
    // timer, instead of a frame later.
    if (countdownTimer < 0.01f) {
      currentCountdownTime -= 1;
      countdownTimer = 1;
      if (currentCountdownTime >= 1) {
        if (auto* hud = Find<gl::RaceHud>())
          hud->SetCountdownText(std::to_string(currentCountdownTime));
        if (auto* audio = Find<gl::RaceAudio>()) audio->PlayCountdownSound();
      } else {
        timeLevelCheck = true;
        // Runs as its own routine so that its one-second wait does not hold up the start.
        StartCoroutine(startTime());
        if (RaceLevelLink::instance) RaceLevelLink::instance->ShowRacePanel();
        if (auto* chase = Find<gl::ChaseCamera>()) Release(chase->target);
      }
    }
    co_await gl::NextFrame{};
  }
}

gl::Routine RaceManager::startTime() {
  co_await gl::WaitForSeconds{1};
  // Looked up after the wait, since the level may have gone in that second.
  if (RaceLevelLink::instance) RaceLevelLink::instance->ShowLevelTimer();
}

// Gives every racer its input back, the player's included, then starts the recording and the music
// that waited for the start.
void RaceManager::StartRace() {
  bool eliminates = raceRules().knockout == gl::RaceRules::Knockout::LastOnTimer;
  for (gl::RacerStats* racer : gl::Engine::Current()->FindObjectsOfType<gl::RacerStats>()) {
    for (auto& c : racer->gameObject()->components())
      if (auto* drive = dynamic_cast<gl::DriveControl*>(c.get())) drive->SetInputEnabled(true);
    // Everyone who starts is entered here, the player too.
    if (eliminates) eliminationList.emplace_back(racer);
  }
  if (enableReplay) RecordReplay(gl::Engine::Current()->FindObjectsOfType<gl::RacerStats>());
  if (auto* audio = Find<gl::RaceAudio>())
    if (audio->musicStartMode == gl::RaceAudio::MusicStartMode::AfterCountdown) audio->StartMusic();
  // A time trial has no countdown: its car was released when it came into play.
  iskinematic_Check = false;
  // Set last, when input, elimination list and replay are ready for whoever watches this flag.
  raceStarted = true;
}

void RaceManager::Update() {
  if (raceRules().knockout == gl::RaceRules::Knockout::LastOnTimer) CalculateEliminationTime();
  WatchStrays();
}

// A player called away must not come back to a race that drove on without them. Coming back
// leaves the pause in place: the race goes on when the player resumes it.
void RaceManager::OnApplicationFocus(bool hasFocus) {
  // A career level pauses itself, on its own panel.
  if (hasFocus || RaceLevelLink::instance) return;
  // PauseRace toggles, so calling it on a paused race would resume it just as the player leaves.
  if (_raceState != RaceState::Paused) PauseRace();
}

// One call pauses and the next resumes; RequestPause and the loss of focus both end up here.
void RaceManager::PauseRace() {
  // Resuming leads to Racing whatever came before, so a pause on the grid would skip the grid.
  // After the finish a pause is refused as well.
  if (raceCompleted || _raceState == RaceState::StartingGrid) return;
  if (_raceState == RaceState::Paused) {
    SwitchRaceState(RaceState::Racing);
    gl::Time::setTimeScale(1);
    // Without a RaceAudio to re-apply the stored volume the pause would mute the game for good.
    if (auto* audio = Find<gl::RaceAudio>())
      audio->ApplyVolume();
    else
      gl::AudioListener::setVolume(volumeBeforePause_);
  } else {
    SwitchRaceState(RaceState::Paused);
    gl::Time::setTimeScale(0);
    // Read before muting; the other way round it would remember 0.
    volumeBeforePause_ = gl::AudioListener::volume();
    gl::AudioListener::setVolume(0);
  }
}

void RaceManager::EndRace(int rank) {
  StartCoroutine(EndRaceRoutine());
  // Set at once, although the state turns Complete only three seconds later, so that no pause can
  // come in between.
  raceCompleted = true;
  CalculateRaceRewards(rank);
  if (auto* replay = Find<gl::ReplayRecorder>()) replay->StopRecording();
}

gl::Routine RaceManager::EndRaceRoutine() {
  if (auto* hud = Find<gl::RaceHud>()) {
    hud->HideRacePanelChildren();
    hud->SetFinishedText("RACE COMPLETED");
  }
  co_await gl::WaitForSeconds{3};
  // Comes before the switch to Complete, so the panels change after the replay has been asked for.
  if (autoStartReplay) AutoStartReplay();
  SwitchRaceState(RaceState::Complete);
}

// Minutes, seconds and hundredths, cut off rather than rounded: 83.456 gives "01:23:45". The
// minutes grow past two digits when needed, so 6000 gives "100:00:00". A time that is not finite
// is shown as zero.
std::string RaceManager::FormatTime(float time) const {
  // Beyond a few months the integer casts below would overflow; no race runs that long.
  if (!std::isfinite(time)) time = 0;
  // At this limit the hundredths come to 1e9, which an int still holds.
  time = std::clamp(time, -1e7f, 1e7f);
  int minutes = static_cast<int>(std::floor(time / 60.f));
  int seconds = static_cast<int>(time) % 60;
  int hundredths = static_cast<int>(time * 100.f) % 100;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", minutes, seconds, hundredths);
  return buf;
}

// Gives each racer its name, its marker and name tag, and opponents their difficulty as well.
void RaceManager::SetRacerPreferences() {
  auto racers = gl::Engine::Current()->FindObjectsOfType<gl::RacerStats>();
  // Names listed in the scene take precedence; the text file is read only when there are none.
  if (opponentNamesList.empty()) LoadRacerNames();
  // Drawing a name erases it from opponentNamesList, so this copy is what NextOpponentName refills
  // from.
  nameSource_ = opponentNamesList;
  namesInUse_.clear();
  for (gl::RacerStats* racer : racers) {
    gl::GameObject* obj = racer->gameObject();
    // "Car(Clone)" becomes "Car".
    obj->name = ReplaceString(obj->name, "(Clone)");
    if (obj->CompareTag("Player")) {
      if (assignPlayerName) racer->racerName = playerName;
      if (showRacerPointers && !playerPointer.empty())
        if (gl::GameObject* p =
                Spawn(playerPointer, obj->transform().position(), glm::quat(1, 0, 0, 0)))
          if (auto* marker = p->GetComponentInChildren<gl::RacerMarker>(true))
            marker->SetRacer(racer);
      // The player's car gets no drawn name, name tag or AI difficulty.
      continue;
    }
    if (assignAiRacerNames)
      if (auto name = NextOpponentName()) racer->racerName = *name;
    // Follows the naming, so the tag is initialised with the racer's final name.
    if (showRacerNames && !racerName.empty())
      if (gl::GameObject* t = Spawn(racerName, obj->transform().position(), glm::quat(1, 0, 0, 0)))
        if (auto* tag = t->GetComponentInChildren<gl::RacerNameTag>(true)) {
          // The racer is set first so that Initialise finds it.
          tag->racer = racer;
          tag->Initialise();
        }
    if (showRacerPointers && !opponentPointer.empty())
      if (gl::GameObject* p =
              Spawn(opponentPointer, obj->transform().position(), glm::quat(1, 0, 0, 0)))
        if (auto* marker = p->GetComponentInChildren<gl::RacerMarker>(true))
          marker->SetRacer(racer);
    if (auto* ai = obj->GetComponentInChildren<gl::AiDriver>(true)) ai->SetDifficulty(aiDifficulty);
  }
}

// Draws a random name and removes it from the list, so each is handed out once. Gives none when
// there is no name to number, and the racer then keeps its own.
std::optional<std::string> RaceManager::NextOpponentName() {
  // A name is free when no opponent has it and the list does not still hold it for a later one.
  auto taken = [&](const std::string& n) {
    return namesInUse_.count(n) || std::find(opponentNamesList.begin(), opponentNamesList.end(),
                                             n) != opponentNamesList.end();
  };
  // Tries the plain name, then numbers from 2 up: with "Rex" and "Rex 2" taken it gives "Rex 3".
  // In a refill the names already put back count as taken too, so a source holding "Rex" twice
  // yields two different numbers.
  auto firstFree = [&](const std::string& n) {
    std::string candidate = n;
    for (int k = 2; taken(candidate); ++k) candidate = n + " " + std::to_string(k);
    return candidate;
  };
  // Goes round again only for a repeated empty line, and each round erases one entry, so it comes
  // to an end.
  for (;;) {
    if (opponentNamesList.empty()) {
      // More opponents than names: the list that was used is handed out again, each name as
      // its first free number ("Rex 2").
      for (const std::string& n : nameSource_)
        if (!n.empty()) opponentNamesList.push_back(firstFree(n));
      // Still empty means the source held nothing but blank lines, or nothing at all; there is no
      // entry to draw.
      if (opponentNamesList.empty()) return std::nullopt;
    }
    size_t i =
        static_cast<size_t>(gl::Random::Range(0, static_cast<int>(opponentNamesList.size())));
    std::string name = opponentNamesList[i];
    opponentNamesList.erase(opponentNamesList.begin() + static_cast<long>(i));
    if (namesInUse_.count(name)) {
      // The file or the scene repeats a name: the repeat gets a number too, so no two
      // opponents share one. A repeated empty line carries no name to number and is passed by.
      if (name.empty()) continue;
      name = firstFree(name);
    }
    namesInUse_.insert(name);
    return name;
  }
}

void RaceManager::LoadRacerNames() {
  auto text = gl::Resources::LoadText("RacerNames");
  if (!text) {
    gl::Log::Warning(
        "Names not found! Please add a .txt file named 'RacerNames' with a list of names to "
        "/Resources folder.");
    return;
  }
  opponentNames = *text;
  // An earlier read leaves the stream's end flag set, and str() does not reset it; without this
  // getline would read nothing.
  nameReader.clear();
  nameReader.str(opponentNames);
  std::string line;
  size_t n = 0;
  while (std::getline(nameReader, line)) {
    // Lines ending in CR LF keep the CR after getline, and it would become part of the name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ++n;
    // Lines fill only the places beyond the list's present end: with 3 names in it, the first 3
    // lines are skipped and the fourth is added. An empty list takes every line.
    if (opponentNamesList.size() < n) opponentNamesList.push_back(line);
  }
}

// Limits val to the range from 1 to otherVal. The upper limit is tested first and wins when it is
// below 1: 9 with 6 gives 6, 0 with 6 gives 1, and 3 with 0 gives 0.
int RaceManager::SetValue(int val, int otherVal) {
  if (val > otherVal) return otherVal;
  return val < 1 ? 1 : val;
}

std::string RaceManager::ReplaceString(std::string stringValue, const std::string& toRemove) {
  // An empty text is found at every position and erasing it changes nothing, so the loop below
  // would not end.
  if (toRemove.empty()) return stringValue;
  // The search goes on from the cut, so a match formed by joining the two sides can remain: "aabb"
  // without "ab" leaves "ab".
  for (size_t at = stringValue.find(toRemove); at != std::string::npos;
       at = stringValue.find(toRemove, at))
    stringValue.erase(at, toRemove.size());
  return stringValue;
}

// State changes during a race go through here so that the transcript and the HUD's panels follow;
// setting _raceState directly would leave both behind.
void RaceManager::SwitchRaceState(RaceState state) {
  _raceState = state;
  // The state's value is the index into its names, so the names must stay in the enum's order.
  gl::Transcript::Emit("race",
                       {{"state", gl::EnumInfo<RaceState>::names[static_cast<int>(state)]}});
  if (auto* hud = Find<gl::RaceHud>()) hud->UpdatePanels(state);
}

void RaceManager::RacerFinished(gl::RacerStats& racer, int rank) {
  // An opponent crossing the line changes nothing here; only the player's finish ends the race.
  if (racer.CompareTag("Player")) EndRace(rank);
}
void RaceManager::RequestPause() { PauseRace(); }

// Run state such as raceStarted and currentCountdownTime is listed along with the settings, while
// the pause volume and the name bookkeeping stay private to the class.
void RaceManager::Reflect(gl::Reflector& r) {
  r.Field("iskinematic_Check", iskinematic_Check);
  r.Field("aiDifficulty", aiDifficulty);
  r.Field("_raceType", _raceType);
  r.Field("_raceState", _raceState);
  r.Field("_playerSpawnPosition", _playerSpawnPosition);
  r.Field("_aiSpawnType", _aiSpawnType);
  r.Field("timerType", timerType);
  r.Field("totalLaps", totalLaps);
  r.Field("totalRacers", totalRacers);
  r.Field("playerStartRank", playerStartRank);
  r.Field("countdownFrom", countdownFrom);
  r.Field("currentCountdownTime", currentCountdownTime);
  r.Field("raceDistance", raceDistance);
  r.Field("countdownDelay", countdownDelay);
  r.Field("initialCheckpointTime", initialCheckpointTime);
  r.Field("driftTimeLimit", driftTimeLimit);
  r.Field("eliminationTime", eliminationTime);
  r.Field("eliminationCounter", eliminationCounter);
  r.Field("ghostAlpha", ghostAlpha);
  r.Field("goldDriftPoints", goldDriftPoints);
  r.Field("silverDriftPoints", silverDriftPoints);
  r.Field("bronzeDriftPoints", bronzeDriftPoints);
  r.Field("pathContainer", pathContainer);
  r.Field("spawnpointContainer", spawnpointContainer);
  r.Field("checkpointContainer", checkpointContainer);
  r.Field("timeTrialStartPoint", timeTrialStartPoint);
  r.Field("playerCar", playerCar);
  r.Field("playerPointer", playerPointer);
  r.Field("opponentPointer", opponentPointer);
  r.Field("racerName", racerName);
  r.Field("activeGhostCar", activeGhostCar);
  r.Field("opponentCars", opponentCars);
  r.Field("spawnpoints", spawnpoints);
  r.Field("raceRewards", raceRewards);
  r.Field("opponentNamesList", opponentNamesList);
  r.Field("eliminationList", eliminationList);
  r.Field("playerName", playerName);
  r.Field("ghostShader", ghostShader);
  r.Field("ghostMaterial", ghostMaterial);
  r.Field("continueAfterFinish", continueAfterFinish);
  r.Field("showRacerNames", showRacerNames);
  r.Field("showRacerPointers", showRacerPointers);
  r.Field("showRaceInfoMessages", showRaceInfoMessages);
  r.Field("forceWrongwayRespawn", forceWrongwayRespawn);
  r.Field("raceStarted", raceStarted);
  r.Field("raceCompleted", raceCompleted);
  r.Field("loadRacePreferences", loadRacePreferences);
  r.Field("allowDuplicateRacers", allowDuplicateRacers);
  r.Field("assignAiRacerNames", assignAiRacerNames);
  r.Field("assignPlayerName", assignPlayerName);
  r.Field("enableGhostVehicle", enableGhostVehicle);
  r.Field("useGhostMaterial", useGhostMaterial);
  r.Field("enableReplay", enableReplay);
  r.Field("autoStartReplay", autoStartReplay);
  r.Field("showStartingGrid", showStartingGrid);
  r.Field("timeTrialAutoDrive", timeTrialAutoDrive);
  r.Field("penalties", penalties);
  r.Field("timeLimit", timeLimit);
  r.Field("timeLevelCheck", timeLevelCheck);
  // Handed over by name, so these can be called outside Start's order; SetRacerPreferences, for
  // one, needs the cars to exist already.
  r.Method("ConfigureNodes", &RaceManager::ConfigureNodes);
  r.Method("SpawnRacers", &RaceManager::SpawnRacers);
  r.Method("SetRacerPreferences", &RaceManager::SetRacerPreferences);
  r.Method("LoadRacerNames", &RaceManager::LoadRacerNames);
}
