/*
 * Drives the main-menu scene as a state machine: a handler such as VehicleSelect, Settings or Back
 * changes state and then calls UpdateUI, which shows the matching panels and has
 * UpdateStateWidgets fill in their contents. Awake puts stored values into the controls before
 * Start connects most of their listeners, so loading does not look like player input. Update polls
 * the back key each frame and sends it to the open prompt, or else to Back. vehicleIndex and
 * trackIndex pick the item on show, and currentVehicle and currentTrack turn them into pointers
 * that callers must check for null. Scene references are tested before use, so a scene may leave
 * widgets out.
 */
#include "menu/MenuManager.h"

#include <locale>
#include <sstream>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/racekit/RaceAudio.h"
#include "platform/services/AdService.h"
#include "platform/services/RemoteConfig.h"
#include "progress/PrefKeys.h"
#include "progress/Wallet.h"
#include "shell/shared/AdPlacements.h"
#include "shell/shared/events_manager.h"
#include "shell/shared/soundsManager.h"

namespace {
// A panel's title in the menuState label; an empty title leaves the label as it was.
const char* StateTitle(MenuManager::State s) {
  switch (s) {
    case MenuManager::State::VehicleSelect:
      return "VEHICLE SELECT";
    case MenuManager::State::TrackSelect:
      return "TRACK SELECT";
    case MenuManager::State::Customize:
      return "CUSTOMIZE";
    case MenuManager::State::Settings:
      return "SETTINGS";
    default:
      return "";
  }
}

// Looks up the enum's registered name; a value outside the name table comes back as its number, so
// the label still shows something.
template <class E>
std::string NameOf(E e) {
  int i = static_cast<int>(e);
  return i >= 0 && i < gl::EnumInfo<E>::count ? gl::EnumInfo<E>::names[i] : std::to_string(i);
}

// The locale's thousands separator and grouping, or "," every three digits where the locale
// (the C locale, say) gives none.
struct Grouping {
  char separator = ',';
  // One character whose numeric value, 3, is the group size, the same encoding that
  // std::numpunct::grouping uses.
  std::string sizes = "\3";
};

Grouping LocaleGrouping() {
  Grouping g;
  try {
    std::locale player("");
    const auto& np = std::use_facet<std::numpunct<char>>(player);
    // An empty grouping, or a first size that is not positive, means the locale does not group.
    // Separator and sizes are replaced together, so they always come from the same source.
    if (!np.grouping().empty() && np.grouping()[0] > 0) {
      g.separator = np.thousands_sep();
      g.sizes = np.grouping();
    }
  } catch (const std::exception&) {
    // An unknown LANG: keep the fallback.
  }
  return g;
}
}  // namespace

// Builds the text from the last digit to the first, inserting each character at the front. With
// groups of three, 1234567 takes 7, 6, 5, then a separator before 4, and ends as "1,234,567".
std::string MenuManager::Grouped(int amount) {
  // The locale is read once, on the first call; a later change of locale does not alter the
  // format.
  static const Grouping g = LocaleGrouping();
  // Widened to long long before negating, because the lowest int has no positive counterpart in
  // int.
  std::string digits = std::to_string(amount < 0 ? -static_cast<long long>(amount) : amount);
  std::string out;
  size_t group = 0;
  int inGroup = 0;
  for (size_t i = digits.size(); i-- > 0;) {
    // The first entry is the rightmost group, and the last entry repeats for the groups beyond it:
    // sizes 3 then 2 turn 1234567 into "12,34,567".
    int size = static_cast<unsigned char>(g.sizes[std::min(group, g.sizes.size() - 1)]);
    // The separator goes in only when another digit follows a full group, so 500 stays "500" and
    // never gains a leading separator.
    if (size > 0 && inGroup == size) {
      out.insert(out.begin(), g.separator);
      inGroup = 0;
      ++group;
    }
    out.insert(out.begin(), digits[i]);
    ++inGroup;
  }
  // The sign is added last so that it does not count as a digit of a group.
  return amount < 0 ? "-" + out : out;
}

MenuManager::~MenuManager() {
  // Clears the pointer only if it still names this object; a menu that has registered itself since
  // keeps its place.
  if (instance == this) instance = nullptr;
}

void MenuManager::Show(gl::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

// Switches the widget's whole object, children included, unlike setEnabled, which UpdateUI uses on
// the cart icon.
void MenuManager::Show(gl::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

// Null when the index is out of range, which includes an empty list. The pointer leads into
// menuVehicles, so it must not be kept across a change to that vector.
MenuManager::MenuVehicle* MenuManager::currentVehicle() {
  if (vehicleIndex < 0 || vehicleIndex >= static_cast<int>(menuVehicles.size())) return nullptr;
  return &menuVehicles[vehicleIndex];
}

MenuManager::MenuTrack* MenuManager::currentTrack() {
  if (trackIndex < 0 || trackIndex >= static_cast<int>(menuTracks.size())) return nullptr;
  return &menuTracks[trackIndex];
}

// Returns 0 even for an empty list, so the result still has to go through a range check such as
// currentVehicle's.
int MenuManager::StoredVehicleIndex() const {
  int stored = gl::Prefs::GetInt(keys::SelectedVehicle);
  if (stored >= 0 && stored < static_cast<int>(menuVehicles.size())) return stored;
  gl::Log::Warning("MenuManager: the stored SelectedVehicle " + std::to_string(stored) +
                   " names no garage vehicle; showing vehicle 0");
  return 0;
}

void MenuManager::Awake() { LoadValues(); }

void MenuManager::LoadValues() {
  Wallet::Load();
  // Without a stored int, vehicleIndex keeps the value it already had.
  if (gl::Prefs::ReadInt(keys::SelectedVehicle)) vehicleIndex = StoredVehicleIndex();
  if (masterVolume)
    masterVolume->SetValueWithoutNotify(gl::Prefs::GetFloat(keys::MasterVolume, 1.f));
  // Setting the quality stores it again, so a level that is not an int must not get that far.
  if (auto level = gl::Prefs::ReadInt(keys::GraphicLevel)) SetGraphicsQuality(*level);
  if (auto name = gl::Prefs::ReadString(keys::PlayerName); name && playerName)
    playerName->setText(*name);
  // The flag is stored as text: anything other than exactly "True" shows the toggle off.
  if (mobileAutoAcceleration)
    mobileAutoAcceleration->SetIsOnWithoutNotify(gl::Prefs::GetString(keys::AutoAcceleration) ==
                                                 "True");
  // One stored word drives both toggles, so at most one is on; any other value leaves both off.
  std::string control = gl::Prefs::GetString(keys::MobileControlType);
  if (mobileTouchSteer) mobileTouchSteer->SetIsOnWithoutNotify(control == "Touch");
  if (mobileTiltSteer) mobileTiltSteer->SetIsOnWithoutNotify(control == "Tilt");
  CheckForUnlockedVehiclesAndTracks();
  LoadCustomizations();
}

void MenuManager::Start() {
  instance = this;
  state = State::Main;
  CycleVehicles();
  if (masterVolume)
    masterVolume->onValueChanged.AddListener([this](float) { SetMasterVolFromSlider(); });
  if (playerName)
    playerName->onEndEdit.AddListener(
        [this](const std::string&) { SetPlayerNameFromInputField(); });
  if (graphicLevel) {
    // Connected before setValue, so any change event raised by that call already reaches the
    // handler.
    graphicLevel->onValueChanged.AddListener([this](int) { GetGrahicLevelFromDropdown(); });
    graphicLevel->setValue(gl::QualitySettings::GetQualityLevel());
  }
  if (mobileAutoAcceleration)
    mobileAutoAcceleration->onValueChanged.AddListener([this](bool) { ToggleAutoAccel(); });
  LoadSoundScreenSettings();
  // -1 means no finish is previewed; 0 would name the first entry of a list.
  selectedColorID = selectedRimID = selectedUpgradeID = -1;
  _autoRotate = autoRotateVehicles;
  // Each service the garage calls on may be missing from a test or a cut-down scene: its step
  // is skipped.
  if (soundsManager::instance) soundsManager::instance->playMainMenuSound();
  // With this flag at 1 the scene opens straight in the showroom. VehicleSelect sets the state and
  // refreshes the panels itself.
  if (gl::Prefs::GetInt(keys::levelback) == 1) {
    Show(MainMenu, false);
    Show(mainPanel, false);
    VehicleSelect();
  }
  // Must follow the levelback step, which hides this same panel, so that HomeBtn decides when both
  // flags are 1.
  if (gl::Prefs::GetInt(keys::HomeBtn) == 1) Show(mainPanel, true);
  if (gl::AdService::instance) gl::AdService::instance->ShowTopAdaptiveBanner();
  gl::RemoteConfig::FetchAndActivate();
}

void MenuManager::Update() {
  // The stored value, not the balance in memory: the label follows what a reward paid in.
  if (playerCurrency) playerCurrency->setText(std::to_string(gl::Prefs::GetInt(keys::Currency)));
  if (gl::Input::BackPressed()) {
    // The back key belongs to a prompt on top, never to the screen behind it.
    if (PromptOpen())
      ClosePromptPanel();
    else
      Back();
  }
  // Tilt steering is offered only where something can tilt; the stored choice stays as it is.
  if (mobileTiltSteer) mobileTiltSteer->interactable = gl::Input::tiltAvailable();
  RotateVehicle();
  LerpStats();
}

void MenuManager::UpdateUI() {
  if (playerCurrency) playerCurrency->setText(Grouped(Wallet::Balance()));
  if (cart) cart->setEnabled(state == State::Customize);
  bool browsing = state == State::VehicleSelect || state == State::TrackSelect;
  Show(nextArrow, browsing);
  Show(prevArrow, browsing);
  Show(vehicleStats, state == State::VehicleSelect || state == State::Customize);

  // Which panel each state shows; MainMenu is only hidden here (by the showroom), and
  // loadingRightSide only shown (by its own state).
  auto panels = [&](State shown) {
    Show(mainPanel, shown == State::Main);
    Show(vehicleSelectPanel, shown == State::VehicleSelect);
    Show(trackSelectPanel, shown == State::TrackSelect);
    Show(customizePanel, shown == State::Customize);
    Show(settingsPanel, shown == State::Settings);
  };
  switch (state) {
    case State::Main:
    case State::TrackSelect:
    case State::Customize:
    case State::Settings:
      panels(state);
      Show(loadingPanel, false);
      break;
    case State::VehicleSelect:
      panels(state);
      Show(MainMenu, false);
      Show(loadingPanel, false);
      break;
    // No panel in the lambda matches this state, so all five are hidden before the loading panel
    // appears.
    case State::Loading:
      panels(state);
      Show(loadingPanel, true);
      break;
    case State::loadingRightSide:
      panels(state);
      Show(loadingRightSide, true);
      break;
  }
  if (menuState && *StateTitle(state)) menuState->setText(StateTitle(state));
  UpdateStateWidgets();
}

// Fills only the current state's widgets; the others keep their last contents. If the index names
// no vehicle or track, the case ends early and its widgets stay unchanged.
void MenuManager::UpdateStateWidgets() {
  // Shared by vehicles and tracks: an owned item shows neither a price nor the lock.
  auto price = [&](bool owned, int amount) {
    if (itemPrice) itemPrice->setText(owned ? "" : Grouped(amount));
    if (locked) locked->setEnabled(!owned);
  };
  switch (state) {
    case State::Main:
      if (itemPrice) itemPrice->setText("");
      if (locked) locked->setEnabled(false);
      break;
    case State::VehicleSelect: {
      MenuVehicle* v = currentVehicle();
      if (!v) break;
      if (vehicleName) vehicleName->setText(v->name);
      price(v->unlocked, v->price);
      Show(selectVehicleButton, v->unlocked);
      Show(buyVehicleButton, !v->unlocked);
      Show(video, !v->unlocked);
      Show(PriceBar, !v->unlocked);
      break;
    }
    case State::TrackSelect: {
      MenuTrack* t = currentTrack();
      if (!t) break;
      if (trackName) trackName->setText(t->name);
      if (trackLength) trackLength->setText(t->trackLength);
      // A track without an image leaves the previous sprite in place.
      if (trackImage && !t->image.empty()) trackImage->sprite = t->image;
      if (raceType) raceType->setText(NameOf(t->raceType));
      if (lapCount) lapCount->setText(std::to_string(t->laps));
      if (aiCount) aiCount->setText(std::to_string(t->aiCount));
      if (aiDifficulty) aiDifficulty->setText(NameOf(t->aiDifficulty));
      price(t->unlocked, t->price);
      Show(raceButton, t->unlocked);
      Show(buyTrackButton, !t->unlocked);
      if (bestTime)
        bestTime->setText(gl::Prefs::GetString(keys::BestTime(t->sceneName), "--:--:--"));
      ShowTrackPrizes(*t);
      break;
    }
    case State::Customize: {
      // Preview sets a part's price to 0 when the finish is owned. An owned paint with an unowned
      // rim at 500 therefore totals 500 and offers buy; two owned finishes total 0 and offer
      // apply.
      incartCr = bodyColPrice + rimPrice + upgradePrice;
      for (auto* list : {&bodyColors, &rims})
        for (VisualUpgrade& f : *list)
          if (f.priceText) f.priceText->setText(f.unlocked ? "Owned" : Grouped(f.price));
      Show(colorsPanel, true);
      // A total of 0 also occurs when nothing is selected, so apply needs this second condition.
      bool previewing = selectedColorID >= 0 || selectedRimID >= 0 || selectedUpgradeID >= 0;
      Show(apply, incartCr <= 0 && previewing);
      Show(buy, incartCr > 0);
      if (itemPrice) itemPrice->setText(Grouped(incartCr) + " Cr");
      MarkWornFinishes();
      break;
    }
    default:
      break;
  }
}

void MenuManager::VehicleSelect() {
  ButtonSFX();
  state = State::VehicleSelect;
  Show(Carspanel, true);
  if (events_manager::instance) events_manager::instance->play_btn_event();
  UpdateUI();
}

void MenuManager::TrackSelect() {
  ButtonSFX();
  state = State::TrackSelect;
  UpdateUI();
}

void MenuManager::Customize() {
  ButtonSFX();
  state = State::Customize;
  // The unlocked flags sit on the finish lists that all vehicles share, so they must be reread for
  // the current vehicle before UpdateUI shows prices from them.
  CheckForUnlockedCustomizations();
  UpdateUI();
}

// Works as a toggle: a second call returns to the state it was opened from. previousState is
// written only on entry, so Settings never records itself as the place to return to.
void MenuManager::Settings() {
  ButtonSFX();
  if (state == State::Settings) {
    state = previousState;
  } else {
    previousState = state;
    state = State::Settings;
  }
  UpdateUI();
}

void MenuManager::Back() {
  ButtonSFX();
  switch (state) {
    case State::Main:
      // No confirmation: the exit panel is for the scene's own exit control.
      gl::Application::Quit();
      break;
    case State::VehicleSelect:
      state = State::Main;
      // Browsing does not count as choosing: the index goes back to the stored vehicle, or to 0 if
      // none is stored, before CycleVehicles runs.
      vehicleIndex = gl::Prefs::ReadInt(keys::SelectedVehicle) ? StoredVehicleIndex() : 0;
      CycleVehicles();
      break;
    case State::TrackSelect:
      state = State::Main;
      break;
    case State::Customize:
      // ApplyCustomizationChanges also leaves through here. Applying a finish clears its
      // remembered texture, so the revert then only empties the cart and selection; after a mere
      // preview it restores the earlier texture.
      RevertCustomizationChanges();
      state = State::VehicleSelect;
      break;
    case State::Settings:
      state = previousState;
      break;
    // Loading cannot be backed out of; the state stays as it is.
    case State::Loading:
    case State::loadingRightSide:
      break;
  }
  UpdateUI();
}

// Switches the objects directly: state and vehicleIndex stay as they are and UpdateUI is not
// called, unlike the VehicleSelect case of Back.
void MenuManager::back_From_Vehicle() {
  ShowGatedInterstitial(remote_keys::cars_selection_back);
  Show(MainMenu, true);
  Show(vehicleSelectPanel, false);
}

void MenuManager::ExitGame() { gl::Application::Quit(); }

void MenuManager::ButtonSFX() {
  // Looked up on every press; a scene without a RaceAudio simply stays silent.
  if (auto* audio = gl::Engine::Current()->FindObjectOfType<gl::RaceAudio>())
    audio->PlaySound("Button");
}
