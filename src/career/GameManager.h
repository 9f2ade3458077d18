#pragma once
#include <memory>
#include <string>
#include <vector>

#include "career/Level_Data.h"
#include "platform/core/Component.h"
#include "platform/core/Instance.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"
#include "race/RaceLevelLink.h"

namespace gl {
class AsyncOperation;
}

// The career level controller of "GamePlay": keeps the chosen level, dresses the scene for
// the stored terrain mode, places the player at the level's start, counts the level's time
// limit down once the race's countdown has ended, and ends the level with the fail or the
// complete panel. The race reaches it through RaceLevelLink, the finish trigger through
// `instance`.
class GameManager : public gl::Component, public RaceLevelLink {
 public:
  static inline const gl::Instance<GameManager> instance;

  gl::Ref<gl::GameObject> dirtEnv;
  gl::AssetRef skyBoxDirt;
  gl::Ref<gl::GameObject> snowEnv;
  gl::AssetRef skyBoxSnow;
  // The object the player's car starts on: the race's grid slot, carried to the level's start.
  gl::Ref<gl::GameObject> player;
  gl::Ref<gl::GameObject> SpawnPoint;
  std::vector<Level_Data> MyLevels;
  gl::Ref<gl::GameObject> PausePanel;
  gl::Ref<gl::GameObject> FailPanel;
  gl::Ref<gl::GameObject> CompletePanel;
  // Overlays that carry their own scene load: "MainMenu" and "GamePlay" respectively.
  gl::Ref<gl::GameObject> loading;
  gl::Ref<gl::GameObject> loadingRightSide;
  gl::Ref<gl::GameObject> LeveltimeBox;
  gl::Ref<gl::Text> Leveltime;
  gl::Ref<gl::GameObject> RacePanel;
  // Index of the last level: its complete panel has no next button.
  int level = 15;
  gl::Ref<gl::GameObject> Nextbtn;
  std::shared_ptr<gl::AsyncOperation> operation;
  gl::Ref<gl::Text> LevelWinCoins;
  gl::Ref<gl::Text> LevelFailCoins;
  gl::Ref<gl::Text> LevelPauseCoins;
  // The career's cars by CurrentPlayer (the career garage's order): the chosen one is the car
  // the race spawns for the player. Empty leaves the race's own player car.
  std::vector<gl::TemplateRef> careerCars;

  ~GameManager() override;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter(gl::Collider& other) override;
  void OnApplicationFocus(bool hasFocus) override;

  void activateLevel();
  void DisplayTime(float timeToDisplay);
  void commpletefun();
  void failPanel();

  // Panel buttons (GameManagerPanels.cpp).
  void WinCurrency();
  void Inter_Ad();
  void PauseFunctio();
  void ResumeBtn();
  void ContinueFUn();
  void Btn_Restart();
  void Btn_Restart_Fail();
  void GamePlayLoading();
  void Btn_Next();
  void PauseHomeMainMenuBtn();
  void MainMenuBtn();
  void gotoMainMenuComplete();
  void setplayerPostion();
  void LevelTutFUn();
  void SetPlayerPrefab();
  gl::Routine LoadAsyncScene();

  // RaceLevelLink: the race's countdown shows these.
  void ShowRacePanel() override;
  void ShowLevelTimer() override;

  // The record being played: CurrentLevel's, or record 0 when CurrentLevel has none.
  Level_Data* currentLevel();

  void Reflect(gl::Reflector& r) override;

 private:
  // The level has been failed or finished: from then on its own panels lead on.
  bool levelEnded_ = false;
  gl::Routine Completion();
  void PlacePlayer();
  void HandCarToRace();
  // Shows the current level's dressing for the terrain mode and drops the other one.
  void DressLevel(bool dirt);
  // The chosen level's path becomes the race's, so the racers and the minimap follow it.
  void HandPathToRace();
};
