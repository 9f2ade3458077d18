#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instance.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneManager.h"

// The career's own small garage: three vehicles stepped through with arrows, each bought once
// with the career coin counter "Coins" (not the wallet), and the one on show taken to the level
// grid. Ownership lives in the stored keys and is rebuilt into the buttons at every visit.
class CarSelection : public gl::Component {
 public:
  static inline const gl::Instance<CarSelection> instance;

  // Shown while "LevelSelection" loads.
  gl::Ref<gl::GameObject> loading;
  std::shared_ptr<gl::AsyncOperation> operation;
  // Shown once any vehicle is owned (the scene may show it from the start).
  gl::Ref<gl::GameObject> Playbtn;
  // The vehicles on show, index 0 to 2, and each one's card of figures.
  std::vector<gl::Ref<gl::GameObject>> Cars;
  std::vector<gl::Ref<gl::GameObject>> Specification;
  gl::Ref<gl::GameObject> Left;
  gl::Ref<gl::GameObject> Right;
  // Shown only when a left step wraps round to the last vehicle.
  gl::Ref<gl::GameObject> video;
  // Each vehicle's buy and watch-a-video buttons, hidden once it is owned.
  gl::Ref<gl::GameObject> play1;
  gl::Ref<gl::GameObject> play2;
  gl::Ref<gl::GameObject> play3;
  gl::Ref<gl::GameObject> WatchVideo1;
  gl::Ref<gl::GameObject> WatchVideo2;
  gl::Ref<gl::GameObject> WatchVideo3;

  void CarBuycheck();
  void CarVideocheck();
  void Righti();
  void Lefti();
  void OnLeftClick();
  void WarMachine_1();
  void WarMachine_2();
  void WarMachine_3();
  void SelectCar();
  void GUNTutFUn();

  int shownCar() const { return currentCar; }

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void Reflect(gl::Reflector& r) override {
    r.Field("loading", loading);
    r.Field("Playbtn", Playbtn);
    r.Field("Cars", Cars);
    r.Field("Specification", Specification);
    r.Field("Left", Left);
    r.Field("Right", Right);
    r.Field("video", video);
    r.Field("play1", play1);
    r.Field("play2", play2);
    r.Field("play3", play3);
    r.Field("WatchVideo1", WatchVideo1);
    r.Field("WatchVideo2", WatchVideo2);
    r.Field("WatchVideo3", WatchVideo3);
    r.Method("CarBuycheck", &CarSelection::CarBuycheck);
    r.Method("CarVideocheck", &CarSelection::CarVideocheck);
    r.Method("Righti", &CarSelection::Righti);
    r.Method("Lefti", &CarSelection::Lefti);
    r.Method("OnLeftClick", &CarSelection::OnLeftClick);
    r.Method("WarMachine_1", &CarSelection::WarMachine_1);
    r.Method("WarMachine_2", &CarSelection::WarMachine_2);
    r.Method("WarMachine_3", &CarSelection::WarMachine_3);
    r.Method("SelectCar", &CarSelection::SelectCar);
    r.Method("GUNTutFUn", &CarSelection::GUNTutFUn);
  }

 private:
  // Index of the vehicle on show; 0 at each visit.
  int currentCar = 0;

  gl::GameObject* BuyButton(int k) const;
  gl::GameObject* VideoButton(int k) const;
  void Buy(int k);
  void HideAll();
  void ShowCurrent();
  gl::Routine LoadCarSelection(int b);
};
