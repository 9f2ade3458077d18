/*
 * Runs the career's vehicle choice: the arrow handlers move currentCar and show that vehicle with
 * its specification, Buy pays from the stored coins, and SelectCar goes on to the level selection.
 * Buy writes the flags that the two checks in Start read back on a later visit to hide buttons no
 * longer needed. The choice travels in save_data's CurrentPlayer, which ShowCurrent sets and
 * SelectCar reads.
 */
#include "career/CarSelection.h"

#include "career/CanvasOverlay.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "progress/PrefKeys.h"
#include "progress/save_data.h"

namespace {

struct CareerCar {
  int price;  // in "Coins"
  const char* owned;
  const char* buyDone;
};

// Entry k belongs with BuyButton(k) and VideoButton(k), so a change of order here must be made in
// both of those lists too.
constexpr CareerCar kCareerCars[] = {
    {2500, keys::dog1, keys::Dog1Buybtn},
    {4000, keys::dog2, keys::UnlockDog2Buybtn},
    {10000, keys::dog3, keys::UnlockDog3Buybtn},
};
constexpr int kCareerCarCount = 3;

void SetShown(gl::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

void CarSelection::OnEnable() {
  instance = this;
  save_data::instance().CurrentPlayer = 0;
}

void CarSelection::OnDisable() {
  // Cleared only when it still points here, so another instance enabled in the meantime keeps its
  // place.
  if (instance == this) instance = nullptr;
}

void CarSelection::Start() {
  CarBuycheck();
  CarVideocheck();
}

void CarSelection::Update() {
  SetShown(Left, currentCar != 0);
  // The right arrow wraps round from the last vehicle, so it stays up on every one of them.
  SetShown(Right, currentCar != 3);
}

gl::GameObject* CarSelection::BuyButton(int k) const {
  const gl::Ref<gl::GameObject>* b[] = {&play1, &play2, &play3};
  return b[k]->get();
}

gl::GameObject* CarSelection::VideoButton(int k) const {
  const gl::Ref<gl::GameObject>* b[] = {&WatchVideo1, &WatchVideo2, &WatchVideo3};
  return b[k]->get();
}

void CarSelection::CarBuycheck() {
  for (int k = 0; k < kCareerCarCount; ++k) {
    if (gl::Prefs::GetInt(kCareerCars[k].buyDone) != 1) continue;
    SetShown(Playbtn, true);
    SetShown(BuyButton(k), false);
  }
}

// Goes by the owned flag, where CarBuycheck goes by buyDone, and hides the video button as well.
// Buy sets both flags.
void CarSelection::CarVideocheck() {
  for (int k = 0; k < kCareerCarCount; ++k) {
    if (gl::Prefs::GetInt(kCareerCars[k].owned) != 1) continue;
    SetShown(Playbtn, true);
    SetShown(BuyButton(k), false);
    SetShown(VideoButton(k), false);
  }
}

void CarSelection::HideAll() {
  for (size_t i = 0; i < Cars.size(); ++i) {
    SetShown(Cars[i], false);
    // Specification may be shorter than Cars, so its index is checked separately.
    if (i < Specification.size()) SetShown(Specification[i], false);
  }
}

void CarSelection::ShowCurrent() {
  if (currentCar < 0 || currentCar >= static_cast<int>(Cars.size())) {
    gl::Log::Warning("CarSelection on " + gameObject()->path() + ": no vehicle " +
                     std::to_string(currentCar) + " to show (it has " +
                     std::to_string(Cars.size()) + ")");
  } else {
    SetShown(Cars[currentCar], true);
    if (currentCar < static_cast<int>(Specification.size()))
      SetShown(Specification[currentCar], true);
  }
  save_data::instance().CurrentPlayer = currentCar;
}

void CarSelection::Righti() {
  HideAll();
  // With four vehicles the steps run 0, 1, 2, 3, 0. The cast comes before the subtraction because
  // an unsigned size of 0 would wrap to a huge number.
  currentCar = currentCar < static_cast<int>(Cars.size()) - 1 ? currentCar + 1 : 0;
  ShowCurrent();
}

void CarSelection::Lefti() {
  HideAll();
  // The left arrow is hidden on the first vehicle; a call that still comes there stays put
  // rather than choosing a vehicle that does not exist.
  if (currentCar > 0) --currentCar;
  ShowCurrent();
}

void CarSelection::OnLeftClick() {
  HideAll();
  if (currentCar <= 0) {
    currentCar = 2;
    SetShown(video, true);
  } else {
    --currentCar;
    SetShown(video, false);
  }
  ShowCurrent();
}

void CarSelection::Buy(int k) {
  const CareerCar& car = kCareerCars[k];
  int coins = gl::Prefs::GetInt(keys::Coins);
  // Having exactly the price is enough: 2500 coins buy the first entry and leave 0, while 2499
  // change nothing.
  if (coins < car.price) return;
  SetShown(BuyButton(k), false);
  gl::Prefs::SetInt(keys::Coins, coins - car.price);
  gl::Prefs::SetInt(car.owned, 1);
  gl::Prefs::SetInt(car.buyDone, 1);
  SetShown(VideoButton(k), false);
}

void CarSelection::WarMachine_1() { Buy(0); }
void CarSelection::WarMachine_2() { Buy(1); }
void CarSelection::WarMachine_3() { Buy(2); }

void CarSelection::SelectCar() {
  StartCoroutine(LoadCarSelection(save_data::instance().CurrentPlayer));
  SwitchCanvasToOverlay();
}

void CarSelection::GUNTutFUn() { gl::Prefs::SetInt(keys::GUNSELECTION, 1); }

// b is the routine's own copy of the choice made at the click, written back before the load
// starts.
gl::Routine CarSelection::LoadCarSelection(int b) {
  SetShown(loading, true);
  save_data::instance().CurrentPlayer = b;
  gl::Log::Info(std::to_string(b));
  operation = gl::SceneManager::LoadSceneAsync("LevelSelection");
  co_await operation;
}
