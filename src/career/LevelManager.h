#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instance.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// The career's level grid ("LevelSelection"): opens level buttons by stored progress (or all of
// them once unlock-all was bought) and starts the chosen level in "GamePlay".
//
// Each level button is authored with its markers as children, addressed by index: child 1 the
// lock marker, child 2 the open marker, and child 0 of the lock marker the "next" marker that
// points at the level after the last one opened.
class LevelManager : public gl::Component {
 public:
  static inline const gl::Instance<LevelManager> instance;

  // Element i is the button of level index i (0-based).
  std::vector<gl::Ref<gl::Button>> mode1LevelButtons;
  // However far progress goes, it opens at most this many levels.
  int PlayableLevels = 5;
  // True: buttons open by progress. False: every button is open.
  bool Locked = false;
  // Shown while the level scene loads.
  gl::Ref<gl::GameObject> loading;
  std::shared_ptr<gl::AsyncOperation> operation;
  // The career coin counter ("Coins") that the bonus feeds and the career garage spends.
  gl::Ref<gl::Text> text;

  // A level button passes its own index.
  void LoadCurrentActivity(int a);
  void GamePlayLoading();
  void Btn_Restart();
  // Back to the challenge screen; the garage, when next opened, goes straight to its vehicles.
  void Back_Level_to_MainMenu();
  void unlocked(int a);
  void add();
  void OnIAP_Levels_Unlock();
  void testfun();
  void InterAd_level();
  void LevelTutFUn();

  // The stored unlock-all switch, as save_data has it.
  int unlockLevels() const;
  void unlockLevels(int value);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Reflect(gl::Reflector& r) override {
    r.Field("mode1LevelButtons", mode1LevelButtons);
    r.Field("PlayableLevels", PlayableLevels);
    r.Field("Locked", Locked);
    r.Field("loading", loading);
    r.Field("text", text);
    r.Method("LoadCurrentActivity", &LevelManager::LoadCurrentActivity);
    r.Method("GamePlayLoading", &LevelManager::GamePlayLoading);
    r.Method("Btn_Restart", &LevelManager::Btn_Restart);
    r.Method("Back_Level_to_MainMenu", &LevelManager::Back_Level_to_MainMenu);
    r.Method("unlocked", &LevelManager::unlocked);
    r.Method("add", &LevelManager::add);
    r.Method("OnIAP_Levels_Unlock", &LevelManager::OnIAP_Levels_Unlock);
    r.Method("testfun", &LevelManager::testfun);
    r.Method("InterAd_level", &LevelManager::InterAd_level);
    r.Method("LevelTutFUn", &LevelManager::LevelTutFUn);
  }

 private:
  void LevelsInit();
  // Usable, lock hidden, the next level's pointer shown, open marker shown.
  void Open(int i);
  gl::Button* ButtonAt(int i) const;
  // The marker at a child index of a button (of its lock marker when inLock), or null with a
  // log line naming the button when the button was authored without it.
  gl::GameObject* Marker(int i, int child, bool inLock = false) const;
  void ShowCoins();
  gl::Routine LoadAsyncScene();
};
