/*
 * Opens career level buttons and loads the chosen level. At start the stored unlock-all switch and
 * the stored progress decide which buttons Open is run on; a pressed button then records its index
 * in save_data, and the GamePlay scene loads through one shared coroutine. Buttons and their child
 * markers are looked up through ButtonAt and Marker, which return null for what isn't there, so
 * callers test the result before using it.
 */
#include "career/LevelManager.h"

#include "career/CanvasOverlay.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/SaturatingMath.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "progress/PrefKeys.h"
#include "progress/save_data.h"
#include "shell/shared/AdPlacements.h"
#include "shell/shared/events_manager.h"
#include "shell/shared/soundsManager.h"

namespace {
constexpr int kLockMarker = 1;
constexpr int kOpenMarker = 2;
constexpr int kNextMarker = 0;  // inside the lock marker
constexpr int kBonusCoins = 300;
}  // namespace

void LevelManager::Awake() {
  instance = this;
  ShowCoins();
}

void LevelManager::OnDestroy() {
  // Cleared only while it still names this object, so a newer manager that has already registered
  // stays reachable.
  if (instance == this) instance = nullptr;
}

void LevelManager::Start() {
  if (soundsManager::instance) soundsManager::instance->playMode2Sound();
  // The stored switch overrides the scene's Locked value, and has to do so before LevelsInit reads
  // it.
  if (gl::Prefs::GetInt(keys::unlockLevels) == 1) Locked = false;
  gl::Time::setTimeScale(1);
  LevelsInit();
}

int LevelManager::unlockLevels() const { return gl::Prefs::GetInt(keys::unlockLevels, 0); }
void LevelManager::unlockLevels(int value) { gl::Prefs::SetInt(keys::unlockLevels, value); }

gl::Button* LevelManager::ButtonAt(int i) const {
  if (i < 0 || i >= static_cast<int>(mode1LevelButtons.size())) return nullptr;
  return mode1LevelButtons[i].get();
}

gl::GameObject* LevelManager::Marker(int i, int child, bool inLock) const {
  gl::Button* b = ButtonAt(i);
  if (!b) return nullptr;
  gl::Transform* t = &b->transform();
  if (inLock) {
    // Child 1 exists only from two children on. With fewer, t turns null and the shared check
    // below logs the missing marker.
    if (t->childCount() <= kLockMarker)
      t = nullptr;
    else
      t = t->GetChild(kLockMarker);
  }
  gl::Transform* m = t && t->childCount() > child ? t->GetChild(child) : nullptr;
  if (!m)
    gl::Log::Warning("LevelManager: level button " + std::to_string(i) + " (" +
                     b->gameObject()->path() + ") has no " +
                     (inLock                 ? "next marker (child 0 of child 1)"
                      : child == kLockMarker ? "lock marker (child 1)"
                                             : "open marker (child 2)"));
  return m ? m->gameObject() : nullptr;
}

void LevelManager::Open(int i) {
  if (gl::Button* b = ButtonAt(i)) b->interactable = true;
  if (auto* lock = Marker(i, kLockMarker)) lock->SetActive(false);
  // The pointer sits inside the next button's lock marker, so opening that level later hides it
  // along with the lock. Opening 0, 1 and 2 in order therefore leaves the pointer on level 3
  // showing. The last button has no successor to point at.
  if (ButtonAt(i + 1))
    if (auto* next = Marker(i + 1, kNextMarker, true)) next->SetActive(true);
  if (auto* open = Marker(i, kOpenMarker)) open->SetActive(true);
}

void LevelManager::LevelsInit() {
  const int n = static_cast<int>(mode1LevelButtons.size());
  if (!Locked) {
    for (int i = 0; i < n; ++i) Open(i);
    return;
  }
  // The first level keeps what the scene gave it: progress opens it anyway.
  for (int i = 1; i < n; ++i) {
    if (gl::Button* b = ButtonAt(i)) b->interactable = false;
    if (auto* lock = Marker(i, kLockMarker)) lock->SetActive(true);
  }
  // Runs after the locking pass, which would otherwise shut these buttons again. With
  // PlayableLevels at 5, a stored level of 3 opens indices 0 to 2, and a stored level of 9 opens 0
  // to 4.
  const int opened = save_data::instance().Level();
  for (int i = 0; i < n; ++i) {
    if (i < opened && i < PlayableLevels) {
      gl::Log::Info(std::to_string(opened));
      Open(i);
    }
  }
}

void LevelManager::LoadCurrentActivity(int a) {
  // Recorded before the load starts, so the choice is already in save_data when the new scene
  // comes up. GamePlayLoading and Btn_Restart leave it alone and so load with the index set last.
  save_data::instance().CurrentLevel = a;
  StartCoroutine(LoadAsyncScene());
  if (events_manager::instance) events_manager::instance->Grivatolevelnum(a);
}

void LevelManager::GamePlayLoading() { StartCoroutine(LoadAsyncScene()); }

void LevelManager::Btn_Restart() {
  gl::Time::setTimeScale(1);
  StartCoroutine(LoadAsyncScene());
  if (loading) loading->SetActive(true);
  gl::AudioListener::setPause(false);
}

void LevelManager::Back_Level_to_MainMenu() {
  gl::Prefs::SetInt(keys::levelback, 1);
  operation = gl::SceneManager::LoadSceneAsync("challengeModeSelection");
}

void LevelManager::unlocked(int a) {
  // Checked first, so an index without a button is neither opened nor stored as progress.
  if (!ButtonAt(a)) {
    gl::Log::Warning("LevelManager: unlocked(" + std::to_string(a) +
                     ") names no level button (it has " + std::to_string(mode1LevelButtons.size()) +
                     ")");
    return;
  }
  Open(a);
  gl::Prefs::SetInt(keys::unlockedlevel, a);
}

void LevelManager::ShowCoins() {
  if (text) text->setText(std::to_string(gl::Prefs::GetInt(keys::Coins)));
}

void LevelManager::add() {
  // The sum saturates, so a nearly full counter stops at its limit instead of wrapping round to a
  // negative balance.
  gl::Prefs::SetInt(keys::Coins, gl::SaturatingAdd(gl::Prefs::GetInt(keys::Coins), kBonusCoins));
  ShowCoins();
}

void LevelManager::OnIAP_Levels_Unlock() {
  // Stored first because testfun rereads the switch and returns without opening anything unless it
  // is 1.
  save_data::instance().unlockLevels(1);
  testfun();
}

void LevelManager::testfun() {
  if (gl::Prefs::GetInt(keys::unlockLevels) != 1) return;
  gl::Prefs::SetInt(keys::UnlockAllpenal, 1);
  for (int i = 0; i < static_cast<int>(mode1LevelButtons.size()); ++i) {
    if (gl::Button* b = ButtonAt(i)) b->interactable = true;
    if (auto* lock = Marker(i, kLockMarker)) lock->SetActive(false);
  }
}

void LevelManager::InterAd_level() { ShowPlacementInterstitial(); }

void LevelManager::LevelTutFUn() { gl::Prefs::SetInt(keys::LEVELSELECTION, 1); }

// The loading panel goes up before the load is requested, and the routine then waits for the
// operation, which stays in a member after the routine ends.
gl::Routine LevelManager::LoadAsyncScene() {
  if (loading) loading->SetActive(true);
  SwitchCanvasToOverlay();
  operation = gl::SceneManager::LoadSceneAsync("GamePlay");
  co_await operation;
}
