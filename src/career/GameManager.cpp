/*
 * Sets up one career level, runs its clock and ends it. Awake dresses the scene for the stored
 * mode; Start then settles which record of MyLevels is played, drops the other levels' content,
 * and hands the level's path and the chosen car to RaceManager. Update counts that record's
 * LevelTime down while the race's timeLevelCheck flag is set, and running out leads to failPanel,
 * while the player's collider entering the trigger leads to commpletefun. Most steps find their
 * record through currentLevel(), which reads the shared CurrentLevel in save_data, so
 * activateLevel has to bring that index into range first.
 */
#include "career/GameManager.h"

#include <cmath>
#include <cstdio>

#include "career/PlayerContact.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/SaturatingMath.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/racekit/PathCircuit.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "progress/PrefKeys.h"
#include "progress/Wallet.h"
#include "progress/save_data.h"
#include "race/RaceManager.h"
#include "shell/shared/events_manager.h"
#include "shell/shared/soundsManager.h"

namespace {
// An unset reference is skipped, so a scene may leave out panels or scenery without breaking the
// callers.
void Show(const gl::Ref<gl::GameObject>& obj, bool on) {
  if (obj) obj->SetActive(on);
}
std::string Vec(const glm::vec3& p) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
  return buf;
}
}  // namespace

GameManager::~GameManager() {
  if (instance == this) instance = nullptr;
}

void GameManager::Awake() {
  instance = this;
  RaceLevelLink::instance = this;
  // A missing key reads as 0, which is dirt; every other value is snow. Start makes the same test,
  // so scenery, level dressing and time allowance agree.
  bool dirt = gl::Prefs::GetInt(keys::Mode, 0) == 0;
  Show(dirtEnv, dirt);
  Show(snowEnv, !dirt);
  const gl::AssetRef& sky = dirt ? skyBoxDirt : skyBoxSnow;
  // With no sky assigned for this mode, the skybox already in use stays.
  if (sky.empty()) return;
  if (auto material = gl::Material::Load(sky.path))
    gl::RenderSettings::setSkybox(material);
  else
    gl::Log::Warning("GameManager: sky material \"" + sky.path + "\" not found");
}

void GameManager::OnEnable() {
  // All three panels get the balance as it stands now; WinCurrency later refreshes the win label
  // alone.
  std::string balance = std::to_string(Wallet::Balance());
  for (auto* label : {&LevelWinCoins, &LevelFailCoins, &LevelPauseCoins})
    if (*label) (*label)->setText(balance);
  gl::Log::Info("True IsKinematic");
}

void GameManager::Start() {
  instance = this;
  RaceLevelLink::instance = this;
  // failPanel and Completion stop time by setting the scale to 0, so a new level must not rely on
  // the value it finds.
  gl::Time::setTimeScale(1);
  activateLevel();
  DressLevel(gl::Prefs::GetInt(keys::Mode, 0) == 0);
  // The allowance joins the limit once, before the clock starts, so the timer counts down one
  // figure as it always does.
  if (gl::Prefs::GetInt(keys::Mode, 0) != 0)
    if (Level_Data* record = currentLevel()) record->LevelTime += record->SnowAllowance;
  PlacePlayer();
  HandPathToRace();
  HandCarToRace();
  if (events_manager::instance)
    events_manager::instance->gameplaystart(save_data::instance().CurrentLevel);
}

void GameManager::OnDestroy() {
  // Cleared only if still held by this object, so a controller that has since registered itself is
  // not wiped out.
  if (instance == this) instance = nullptr;
  if (RaceLevelLink::instance == this) RaceLevelLink::instance = nullptr;
}

// The pointer leads into MyLevels itself, so Update's countdown and Start's allowance change the
// stored record. It is null only when MyLevels is empty, and resizing the vector would invalidate
// it.
Level_Data* GameManager::currentLevel() {
  int i = save_data::instance().CurrentLevel;
  if (i >= 0 && i < int(MyLevels.size())) return &MyLevels[i];
  return MyLevels.empty() ? nullptr : &MyLevels[0];
}

void GameManager::activateLevel() {
  save_data& progress = save_data::instance();
  if (MyLevels.empty()) {
    gl::Log::Warning("GameManager: no level records in MyLevels; nothing to play");
    return;
  }
  // Entering the scene without the level grid leaves CurrentLevel at whatever it was; the
  // first level is played then, and counted as played, so the next button leads on from it.
  if (progress.CurrentLevel < 0 || progress.CurrentLevel >= int(MyLevels.size())) {
    gl::Log::Warning("GameManager: CurrentLevel " + std::to_string(progress.CurrentLevel) +
                     " has no level record (" + std::to_string(MyLevels.size()) +
                     " levels); playing level 0");
    progress.CurrentLevel = 0;
  }
  // The other levels' content is destroyed, not hidden, so moving CurrentLevel on, as Btn_Next
  // does, needs a fresh load of the scene before that level can be played.
  for (int i = 0; i < int(MyLevels.size()); ++i) {
    gl::GameObject* content = MyLevels[i].LevelObject.get();
    if (!content) continue;
    if (i == progress.CurrentLevel)
      content->SetActive(true);
    else
      gl::Engine::Current()->Destroy(content);
  }
}

void GameManager::PlacePlayer() {
  Level_Data* record = currentLevel();
  if (!record) return;
  SpawnPoint = record->SpawnPoint;
  if (!SpawnPoint || !player) {
    gl::Log::Warning("GameManager: level " + std::to_string(save_data::instance().CurrentLevel) +
                     " has no SpawnPoint, or the scene no player; the player stays where it is");
    return;
  }
  gl::Transform& spot = SpawnPoint->transform();
  // The parent is set before the pose, so the player ends on the spawn point's position and
  // rotation whatever the change of parent did to the old ones.
  player->transform().SetParent(&spot);
  player->transform().setPosition(spot.position());
  player->transform().setRotation(spot.rotation());
  gl::Log::Info(Vec(spot.position()));
  gl::Log::Info("True IsKinematic");
}

void GameManager::HandPathToRace() {
  Level_Data* record = currentLevel();
  if (!record || !record->LevelObject || !RaceManager::instance) return;
  // A level with no PathCircuit beneath it leaves the race the pathContainer it already had.
  if (auto* path = record->LevelObject->GetComponentInChildren<gl::PathCircuit>())
    RaceManager::instance->pathContainer = path->gameObject();
}

void GameManager::HandCarToRace() {
  if (careerCars.empty() || !RaceManager::instance) return;
  int chosen = save_data::instance().CurrentPlayer;
  // With three cars, a CurrentPlayer of 3 is out of range and car 0 is used. Unlike CurrentLevel
  // in activateLevel, the saved choice is not rewritten.
  if (chosen < 0 || chosen >= int(careerCars.size())) {
    gl::Log::Warning("GameManager: CurrentPlayer " + std::to_string(chosen) +
                     " has no career car (" + std::to_string(careerCars.size()) +
                     " cars); the first one drives");
    chosen = 0;
  }
  RaceManager::instance->playerCar = careerCars[chosen];
}

void GameManager::DressLevel(bool dirt) {
  Level_Data* record = currentLevel();
  if (!record) return;
  Show(dirt ? record->DirtDressing : record->SnowDressing, true);
  // The two dressings must be different objects, or the one just shown would be destroyed here.
  if (gl::GameObject* other = (dirt ? record->SnowDressing : record->DirtDressing).get())
    gl::Engine::Current()->Destroy(other);
}

void GameManager::Update() {
  RaceManager* race = RaceManager::instance;
  if (!race || !race->timeLevelCheck) return;
  Level_Data* record = currentLevel();
  if (!record) return;
  DisplayTime(record->LevelTime);
  record->LevelTime -= gl::Time::deltaTime();
  if (record->LevelTime <= 0) failPanel();
}

// The added second makes the clock round up: 59.5 s left becomes 60.5 and shows 01:00, and 0.4 s
// left becomes 1.4 and shows 00:01, so 00:00 does not appear while time remains.
void GameManager::DisplayTime(float timeToDisplay) {
  float t = timeToDisplay + 1;
  int minutes = int(std::floor(t / 60));
  int seconds = int(std::floor(std::fmod(t, 60.f)));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, seconds);
  if (Leveltime) Leveltime->setText(buf);
}

void GameManager::OnTriggerEnter(gl::Collider& other) {
  if (IsPlayerCollider(other)) commpletefun();
}

void GameManager::failPanel() {
  levelEnded_ = true;
  gl::Time::setTimeScale(0);
  Show(FailPanel, true);
  if (soundsManager::instance) soundsManager::instance->FailpanelSound();
  // Update returns early once this is false. After a timeout LevelTime stays at or below zero, so
  // a flag left set would bring failPanel up again on the next Update.
  if (RaceManager::instance) RaceManager::instance->timeLevelCheck = false;
  if (events_manager::instance)
    events_manager::instance->Levelfailed(save_data::instance().CurrentLevel);
  Inter_Ad();
}

// Raises the saved Level and leaves CurrentLevel to Btn_Next. The reward is paid at once, while
// Completion waits a second, so the win label holds the new balance before the panel opens.
void GameManager::commpletefun() {
  levelEnded_ = true;
  save_data& progress = save_data::instance();
  progress.Level(gl::SaturatingAdd(progress.Level(), 1));
  StartCoroutine(Completion());
  if (soundsManager::instance) soundsManager::instance->winpanelSound();
  WinCurrency();
}

gl::Routine GameManager::Completion() {
  // The level timer runs on through this second: a finish on the last second can still fail.
  co_await gl::WaitForSeconds{1};
  // The panel comes from whichever controller is registered after the wait, or from this one if
  // there is none.
  GameManager* live = instance ? instance : this;
  Show(live->CompletePanel, true);
  gl::Time::setTimeScale(0);
  int current = save_data::instance().CurrentLevel;
  gl::Log::Info(std::to_string(current));
  // With level at 15, finishing index 15 hides the button and index 14 keeps it. The figure is not
  // derived from MyLevels, so adding records at the end means raising it too.
  if (current == level) {
    gl::Log::Info("Next");
    Show(Nextbtn, false);
  }
  Inter_Ad();
}

void GameManager::ShowRacePanel() { Show(RacePanel, true); }

void GameManager::ShowLevelTimer() {
  if (Leveltime) Leveltime->gameObject()->SetActive(true);
  Show(LeveltimeBox, true);
}

// The run's own state, levelEnded_ and operation, is not listed. The methods listed take no
// arguments and include those defined in GameManagerPanels.cpp.
void GameManager::Reflect(gl::Reflector& r) {
  r.Field("dirtEnv", dirtEnv);
  r.Field("skyBoxDirt", skyBoxDirt);
  r.Field("snowEnv", snowEnv);
  r.Field("skyBoxSnow", skyBoxSnow);
  r.Field("player", player);
  r.Field("SpawnPoint", SpawnPoint);
  r.Field("MyLevels", MyLevels);
  r.Field("PausePanel", PausePanel);
  r.Field("FailPanel", FailPanel);
  r.Field("CompletePanel", CompletePanel);
  r.Field("loading", loading);
  r.Field("loadingRightSide", loadingRightSide);
  r.Field("LeveltimeBox", LeveltimeBox);
  r.Field("Leveltime", Leveltime);
  r.Field("RacePanel", RacePanel);
  r.Field("level", level);
  r.Field("Nextbtn", Nextbtn);
  r.Field("LevelWinCoins", LevelWinCoins);
  r.Field("LevelFailCoins", LevelFailCoins);
  r.Field("LevelPauseCoins", LevelPauseCoins);
  r.Field("careerCars", careerCars);
  r.Method("commpletefun", &GameManager::commpletefun);
  r.Method("failPanel", &GameManager::failPanel);
  r.Method("activateLevel", &GameManager::activateLevel);
  r.Method("WinCurrency", &GameManager::WinCurrency);
  r.Method("Inter_Ad", &GameManager::Inter_Ad);
  r.Method("PauseFunctio", &GameManager::PauseFunctio);
  r.Method("ResumeBtn", &GameManager::ResumeBtn);
  r.Method("ContinueFUn", &GameManager::ContinueFUn);
  r.Method("Btn_Restart", &GameManager::Btn_Restart);
  r.Method("Btn_Restart_Fail", &GameManager::Btn_Restart_Fail);
  r.Method("GamePlayLoading", &GameManager::GamePlayLoading);
  r.Method("Btn_Next", &GameManager::Btn_Next);
  r.Method("PauseHomeMainMenuBtn", &GameManager::PauseHomeMainMenuBtn);
  r.Method("MainMenuBtn", &GameManager::MainMenuBtn);
  r.Method("gotoMainMenuComplete", &GameManager::gotoMainMenuComplete);
  r.Method("setplayerPostion", &GameManager::setplayerPostion);
  r.Method("LevelTutFUn", &GameManager::LevelTutFUn);
  r.Method("SetPlayerPrefab", &GameManager::SetPlayerPrefab);
}
