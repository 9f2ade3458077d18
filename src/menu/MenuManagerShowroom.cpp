// The showroom: browsing, turning and comparing vehicles, the purchase prompt, rewards, the
// player's choice and the hand-over to the career flow.
#include <algorithm>

#include "menu/MenuManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "progress/PrefKeys.h"
#include "progress/Wallet.h"
#include "progress/save_data.h"
#include "shell/shared/events_manager.h"

// Ownership is stored under the item's own name, the key Grant also writes, so renaming an item
// loses it and a vehicle and a track must not share a name.
void MenuManager::CheckForUnlockedVehiclesAndTracks() {
  auto load = [](auto& items) {
    for (auto& item : items) {
      // Owned in the scene means owned for good: the flag is stored before it is read back.
      if (item.unlocked) gl::Prefs::SetInt(item.name, 1);
      item.unlocked = gl::Prefs::GetInt(item.name) == 1;
    }
  };
  load(menuVehicles);
  load(menuTracks);
}

// Shows the model at vehicleIndex and hides the rest. The caller sets prevVehicleIndex first; one
// outside the list just leaves the new model's angle alone.
void MenuManager::CycleVehicles() {
  gl::GameObject* previous = nullptr;
  if (prevVehicleIndex >= 0 && prevVehicleIndex < static_cast<int>(menuVehicles.size()))
    previous = menuVehicles[prevVehicleIndex].vehicle;
  for (int i = 0; i < static_cast<int>(menuVehicles.size()); ++i) {
    gl::GameObject* model = menuVehicles[i].vehicle;
    if (i == vehicleIndex) {
      // The newly shown vehicle keeps the viewing angle of the last one.
      if (model && previous) model->transform().setRotation(previous->transform().rotation());
      Show(model, true);
      UpdateUI();
    } else {
      Show(model, false);
    }
  }
}

void MenuManager::NextArrow() {
  ButtonSFX();
  if (state == State::VehicleSelect && !menuVehicles.empty()) {
    // Recorded before the index moves, because CycleVehicles takes the viewing angle from it. With
    // three vehicles the index runs 0, 1, 2, 0.
    prevVehicleIndex = vehicleIndex;
    vehicleIndex = vehicleIndex + 1 < static_cast<int>(menuVehicles.size()) ? vehicleIndex + 1 : 0;
    CycleVehicles();
  } else if (state == State::TrackSelect && !menuTracks.empty()) {
    trackIndex = trackIndex + 1 < static_cast<int>(menuTracks.size()) ? trackIndex + 1 : 0;
    UpdateUI();
  }
}

void MenuManager::PreviousArrow() {
  ButtonSFX();
  if (state == State::VehicleSelect && !menuVehicles.empty()) {
    prevVehicleIndex = vehicleIndex;
    // Stepping back from 0 wraps to the end: with three vehicles, 0 becomes 2.
    vehicleIndex = vehicleIndex > 0 ? vehicleIndex - 1 : static_cast<int>(menuVehicles.size()) - 1;
    CycleVehicles();
  } else if (state == State::TrackSelect && !menuTracks.empty()) {
    trackIndex = trackIndex > 0 ? trackIndex - 1 : static_cast<int>(menuTracks.size()) - 1;
    UpdateUI();
  }
}

// A press on the car sets raycastTarget and stops the automatic turn, movement while it is set
// turns the car by hand, and the release clears it. _autoRotate decides whether the automatic turn
// resumes.
void MenuManager::RotateVehicle() {
  MenuVehicle* v = currentVehicle();
  if (!v || !v->vehicle) return;
  gl::Transform& model = v->vehicle->transform();
  const glm::vec3 up(0, 1, 0);
  // Scaled by frame time so the speed does not depend on the frame rate: speed 30 over a 0.02 s
  // frame turns 0.6 degrees.
  if (autoRotateVehicles) model.Rotate(up, rotateSpeed * gl::Time::deltaTime() * rotateDir);
  if (!rotateVehicleByDrag) return;

  if (gl::Input::GetButtonDown("Fire1")) {
    gl::Camera* cam = gl::Camera::main();
    gl::RaycastHit hit;
    if (!cam || !gl::Physics::Raycast(cam->ScreenPointToRay(gl::Input::mousePosition()), &hit))
      return;
    // The collider that was hit may sit on any child of the model, so it is looked up among all of
    // them.
    std::vector<gl::Collider*> own = v->vehicle->GetComponentsInChildren<gl::Collider>();
    if (own.empty()) return;
    if (std::find(own.begin(), own.end(), hit.collider) != own.end()) {
      raycastTarget = true;
      autoRotateVehicles = false;
    } else {
      raycastTarget = false;
      if (_autoRotate) autoRotateVehicles = true;
    }
  } else if (gl::Input::GetButtonUp("Fire1")) {
    // Only a drag that began on the car chooses a new direction; a tap elsewhere leaves rotateDir
    // as it was.
    if (raycastTarget) {
      float viewportX =
          gl::Input::mousePosition().x / static_cast<float>(gl::Camera::screenSize().x);
      // Let go on the left half and the car turns on to the left, on the right half back.
      rotateDir = viewportX < 0.5f ? 1.f : -1.f;
    }
    if (_autoRotate) autoRotateVehicles = true;
    raycastTarget = false;
  } else if (raycastTarget && gl::Input::touchCount() > 0) {
    gl::Touch t = gl::Input::GetTouch(0);
    // One degree per pixel of finger movement: the car follows the finger.
    if (t.phase == gl::TouchPhase::Moved) model.Rotate(up, -t.deltaPosition.x);
  }
}

// Moves each bar a share of its remaining gap per frame, fast at first and then slower. At 0.02 s
// the share is 0.06, so a bar at 0.5 heading for 1.0 goes to 0.53.
void MenuManager::LerpStats() {
  MenuVehicle* v = currentVehicle();
  if (!v) return;
  // Capped at 1 because a frame longer than a third of a second would carry the bar past its
  // target.
  float k = std::min(1.f, 3.f * gl::Time::deltaTime());
  auto glide = [k](gl::Image* bar, float target) {
    if (bar) bar->fillAmount += (target - bar->fillAmount) * k;
  };
  glide(speed, v->speed);
  glide(accel, v->acceleration);
  glide(handling, v->handling);
  glide(braking, v->braking);
}

// Only asks: the price and texts follow the screen, and the wallet is charged in Grant once the
// prompt is accepted. A balance equal to the price is enough. On other screens just the click
// sounds.
void MenuManager::Buy() {
  ButtonSFX();
  int price = 0;
  const char* affordText = nullptr;
  const char* shortText = nullptr;
  switch (state) {
    case State::VehicleSelect:
      if (!currentVehicle()) return;
      price = currentVehicle()->price;
      affordText = "Do you really want to purchase this vehicle?";
      shortText = "You do not have enough currency to buy this vehicle";
      break;
    case State::TrackSelect:
      if (!currentTrack()) return;
      price = currentTrack()->price;
      affordText = "Do you really want to purchase this track?";
      shortText = "You do not have enough currency to buy this track";
      break;
    case State::Customize:
      price = incartCr;
      affordText = "Do you really want to make this purchase?";
      shortText = "You do not have enough currency to make this purchase";
      break;
    default:
      return;
  }
  // Each opening replaces the buttons' listeners, so no earlier prompt's action lingers.
  if (Wallet::Balance() >= price) {
    if (accept) {
      accept->onClick.RemoveAllListeners();
      accept->onClick.AddListener([this] { AcceptPrompt(); });
    }
    if (cancel) {
      // Shown again because the shortage prompt below hides it.
      Show(cancel, true);
      cancel->onClick.RemoveAllListeners();
      cancel->onClick.AddListener([this] { ClosePromptPanel(); });
    }
    CreatePromptPanel("CONFIRM ACTION", affordText);
  } else {
    // With too little currency the same button merely closes the prompt, so it can never reach
    // Grant from here.
    if (accept) {
      accept->onClick.RemoveAllListeners();
      accept->onClick.AddListener([this] { ClosePromptPanel(); });
    }
    Show(cancel, false);
    CreatePromptPanel("NOT ENOUGH CURRENCY", shortText);
  }
}

void MenuManager::CreatePromptPanel(const std::string& title, const std::string& text) {
  if (promptTitle) promptTitle->setText(title);
  if (promptText) promptText->setText(text);
  Show(promptPanel, true);
  promptOpen_ = true;
  // Fixes what the prompt is about. If vehicle 2 was offered and the index has since moved to 3,
  // accepting still buys vehicle 2.
  promptItem_ = CurrentItem();
}

// The panel's own active flag decides where there is a panel; promptOpen_ stands in when the scene
// has none.
bool MenuManager::PromptOpen() const {
  return promptPanel ? promptPanel->activeSelf() : promptOpen_;
}

// Every state but TrackSelect pairs with the vehicle index, which is how a cart purchase knows the
// vehicle it is applied to.
MenuManager::Item MenuManager::CurrentItem() const {
  return {state, state == State::TrackSelect ? trackIndex : vehicleIndex};
}

// Shared by accepted prompts and rewards. A rewarded vehicle is free, while a track or a cart is
// charged either way. An index outside its list grants nothing, yet the screen is still refreshed
// and the prompt closed.
void MenuManager::Grant(Item item, bool reward) {
  auto vehicleAt = [this](int i) {
    return i >= 0 && i < static_cast<int>(menuVehicles.size()) ? &menuVehicles[i] : nullptr;
  };
  switch (item.state) {
    case State::VehicleSelect: {
      MenuVehicle* v = vehicleAt(item.index);
      if (!v) break;
      if (!reward) Wallet::Deduct(v->price);
      v->unlocked = true;
      gl::Prefs::SetInt(v->name, 1);
      break;
    }
    case State::TrackSelect: {
      if (item.index < 0 || item.index >= static_cast<int>(menuTracks.size())) break;
      MenuTrack* t = &menuTracks[item.index];
      // A reward reaches here from scene wiring, past the prompt's affordability test: it
      // charges only what the balance covers, and grants nothing otherwise.
      if (reward && Wallet::Balance() < t->price) {
        gl::Log::Warning("MenuManager: the balance does not cover the track \"" + t->name + "\"");
        break;
      }
      Wallet::Deduct(t->price);
      t->unlocked = true;
      gl::Prefs::SetInt(t->name, 1);
      break;
    }
    case State::Customize:
      if (reward && Wallet::Balance() < incartCr) {
        gl::Log::Warning("MenuManager: the balance does not cover the cart");
        break;
      }
      // The cart is one purchase: the previewed paint and rim are charged and applied
      // together, an owned one among them for nothing.
      Wallet::Deduct(incartCr);
      // A negative ID means that no paint, or no rim below, was picked, so that half of the cart
      // is skipped.
      if (selectedColorID >= 0) ApplyColorCustomization(selectedColorID, item.index);
      if (selectedRimID >= 0) ApplyRimCustomization(selectedRimID, item.index);
      // The paid cart leaves the paint shop; from any other screen the step back would be
      // that screen's.
      if (state == State::Customize) Back();
      break;
    default:
      break;
  }
  UpdateUI();
  ClosePromptPanel();
}

// Without an open prompt there is no recorded item, so the current selection is used instead.
void MenuManager::AcceptPrompt() { Grant(promptOpen_ ? promptItem_ : CurrentItem(), false); }

// Cancel, the shortage prompt and Grant all end here. Grant applies the paid paint and rim before
// this call, since it reverts customization changes.
void MenuManager::ClosePromptPanel() {
  Show(promptPanel, false);
  promptOpen_ = false;
  RevertCustomizationChanges();
  UpdateUI();
}

// Takes the selection on screen, not the item a prompt recorded.
void MenuManager::AcceptPromptReward() { Grant(CurrentItem(), true); }

void MenuManager::CarReward() { AcceptPromptReward(); }

// Stores the position in menuVehicles, not a name, so reordering that list changes which vehicle a
// stored choice means.
void MenuManager::ChooseVehicle() {
  gl::Prefs::SetInt(keys::SelectedVehicle, vehicleIndex);
  if (events_manager::instance) events_manager::instance->car_selected_event(vehicleIndex);
  Back();
}

// Passes on the stored CurrentPlayer, not vehicleIndex, so LoadCarSelection writes back the value
// it already had.
void MenuManager::SelectCar() {
  StartCoroutine(LoadCarSelection(save_data::instance().CurrentPlayer));
}

void MenuManager::VehicleSelect_to_LevelSelect() {
  StartCoroutine(LoadCarSelection(save_data::instance().CurrentPlayer));
}

// The loading screen goes up before the load starts, then the routine waits frame by frame. A
// failed load ends the wait too, so it cannot spin forever.
gl::Routine MenuManager::LoadCarSelection(int vehicleNumber) {
  Show(loading, true);
  save_data::instance().CurrentPlayer = vehicleNumber;
  gl::Log::Info(std::to_string(vehicleNumber));
  operation = gl::SceneManager::LoadSceneAsync("LevelSelection");
  while (operation && !operation->isDone && !operation->failed) co_await gl::NextFrame{};
}
