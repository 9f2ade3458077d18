// The level's panel buttons: pause, restart, next level and home.
#include "career/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/SaturatingMath.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/services/RemoteConfig.h"
#include "progress/PrefKeys.h"
#include "progress/Wallet.h"
#include "progress/save_data.h"
#include "race/RaceManager.h"
#include "shell/shared/AdPlacements.h"
#include "shell/shared/events_manager.h"

namespace {
// An unassigned panel is skipped, so the handlers below can show or hide one without testing it
// first.
void Show(const gl::Ref<gl::GameObject>& obj, bool on) {
  if (obj) obj->SetActive(on);
}
}  // namespace

// The label gets the balance read back after the addition, not the 500 itself.
void GameManager::WinCurrency() {
  Wallet::Add(500);
  if (LevelWinCoins) LevelWinCoins->setText(std::to_string(Wallet::Balance()));
}

void GameManager::Inter_Ad() { ShowPlacementInterstitial(); }

// Not 0: the scene behind the pause panel keeps breathing, at a hundredth of its pace.
void GameManager::PauseFunctio() {
  gl::Time::setTimeScale(0.01f);
  Show(PausePanel, true);
}

// Leaving the game opens the pause panel, as the pause button would, so the level clock does
// not run out while the player is away; coming back leaves it open. A level already paused,
// ended or on its way to another scene is left as it is.
void GameManager::OnApplicationFocus(bool hasFocus) {
  if (hasFocus || levelEnded_ || operation) return;
  auto shown = [](const gl::Ref<gl::GameObject>& g) { return g && g->activeSelf(); };
  if (shown(PausePanel) || shown(FailPanel) || shown(CompletePanel) || shown(loading) ||
      shown(loadingRightSide))
    return;
  if (RaceManager::instance && RaceManager::instance->_raceState == gl::RaceState::Paused) return;
  PauseFunctio();
}

void GameManager::ResumeBtn() {
  gl::Time::setTimeScale(1);
  Show(PausePanel, false);
}

// Restores the pace only; unlike ResumeBtn it leaves PausePanel as it is.
void GameManager::ContinueFUn() { gl::Time::setTimeScale(1); }

// CurrentLevel is left alone, so the reloaded scene plays the same level again.
void GameManager::Btn_Restart() {
  gl::Time::setTimeScale(1);
  gl::Log::Info("Time Scale is 1");
  StartCoroutine(LoadAsyncScene());
}

void GameManager::Btn_Restart_Fail() {
  gl::Time::setTimeScale(1);
  gl::Log::Info("Time Scale is 1");
  ShowGatedInterstitial(remote_keys::fail_retry);
  if (events_manager::instance)
    events_manager::instance->failedrestart(save_data::instance().CurrentLevel);
  StartCoroutine(LoadAsyncScene());
}

void GameManager::GamePlayLoading() { StartCoroutine(LoadAsyncScene()); }

// The overlay carries the load of the next level; this only moves the career on and shows it.
void GameManager::Btn_Next() {
  save_data& progress = save_data::instance();
  progress.CurrentLevel = gl::SaturatingAdd(progress.CurrentLevel, 1);
  gl::Time::setTimeScale(1);
  Show(CompletePanel, false);
  Show(loadingRightSide, true);
  if (events_manager::instance) events_manager::instance->nextgameplay();
}

void GameManager::PauseHomeMainMenuBtn() {
  ShowGatedInterstitial(remote_keys::pause_home);
  operation = gl::SceneManager::LoadSceneAsync("MainMenu");
  // The time scale is static state, not the scene's: left at the pause's 0.01 it could follow the
  // player into the menu.
  gl::Time::setTimeScale(1);
  gl::Prefs::SetInt(keys::HomeBtn, 1);
}

void GameManager::MainMenuBtn() {
  operation = gl::SceneManager::LoadSceneAsync("MainMenu");
  gl::Time::setTimeScale(1);
  gl::Prefs::SetInt(keys::HomeBtn, 1);
}

// Starts no load itself, since the overlay carries the one to "MainMenu"; unlike the two handlers
// above, it does not set HomeBtn.
void GameManager::gotoMainMenuComplete() {
  gl::Time::setTimeScale(1);
  gl::Log::Info("Time Scale is 1");
  Show(loading, true);
}

void GameManager::setplayerPostion() { Show(player, true); }

void GameManager::LevelTutFUn() { gl::Prefs::SetInt(keys::GameplayBtn, 1); }

void GameManager::SetPlayerPrefab() {
  // Tests for the key rather than its value, so a stored 0 stays 0 and only a missing entry gets
  // the 100.
  if (!gl::Prefs::HasKey(keys::CoinsBar)) gl::Prefs::SetInt(keys::CoinsBar, 100);
}

gl::Routine GameManager::LoadAsyncScene() {
  gl::Time::setTimeScale(1);
  // The handle stays in operation and is polled once a frame until the load is done; a null handle
  // ends the routine at once.
  operation = gl::SceneManager::LoadSceneAsync("GamePlay");
  while (operation && !operation->isDone) co_await gl::NextFrame{};
}
