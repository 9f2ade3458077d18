// The garage's fields and operations as the menu scene and the input scripts name them.
#include "menu/MenuManager.h"

// The quoted names are what scene data is matched against, so a member can be renamed freely but
// its string cannot. That holds for every Reflect here.
void MenuManager::MenuVehicle::Reflect(gl::Reflector& r) {
  // Also the key under which ownership is stored; resourceName is what Play stores as the player's
  // vehicle.
  r.Field("name", name);
  r.Field("resourceName", resourceName);
  r.Field("vehicle", vehicle);
  // A price below 0 would pass the balance test in Buy even with an empty wallet.
  r.Field("price", price, gl::AtLeast(0));
  // Setting this in the scene gives the vehicle for good, as CheckForUnlockedVehiclesAndTracks
  // stores it.
  r.Field("unlocked", unlocked);
  r.Field("vehicleBody", vehicleBody);
  r.Field("VehicleRims", VehicleRims);
  // LerpStats uses these four unscaled as fill targets, so they are fractions of a full bar.
  r.Field("speed", speed);
  r.Field("acceleration", acceleration);
  r.Field("handling", handling);
  r.Field("braking", braking);
}

void MenuManager::MenuTrack::Reflect(gl::Reflector& r) {
  r.Field("name", name);
  r.Field("trackLength", trackLength);
  r.Field("sceneName", sceneName);
  r.Field("image", image);
  r.Field("raceType", raceType);
  r.Field("aiDifficulty", aiDifficulty);
  // The same range AdjustLaps clamps to, so a loaded count and a stepped one obey one rule.
  r.Field("laps", laps, gl::Limits<int>{1, 1000});
  // Opponents only: the prize list adds the player, so 5 here makes a field of 6. The upper limit
  // is maxOpponents, applied when the count is stepped.
  r.Field("aiCount", aiCount, gl::AtLeast(0));
  r.Field("price", price, gl::AtLeast(0));
  r.Field("unlocked", unlocked);
  // In finishing order: entry 0 belongs to the first place name. The list may be shorter than the
  // field.
  r.Field("raceRewards", raceRewards);
}

void MenuManager::CustomizeItem::Reflect(gl::Reflector& r) {
  r.Field("name", name);
  r.Field("ID", ID);
  r.Field("price", price, gl::AtLeast(0));
  r.Field("priceText", priceText);
  r.Field("unlocked", unlocked);
  r.Field("chosenMark", chosenMark);
}

void MenuManager::BodyColorAndRims::Reflect(gl::Reflector& r) {
  r.Field("vehicle_name", vehicle_name);
  r.Field("texture", texture);
}

// The base entries come first and are shared, so a field added to CustomizeItem is read for
// upgrades as well.
void MenuManager::VisualUpgrade::Reflect(gl::Reflector& r) {
  CustomizeItem::Reflect(r);
  r.Field("visualUpgrade", visualUpgrade);
}

// Besides the scene's widgets this exposes running state such as indices and selections, so a
// scene can set where the garage starts. Some names also occur in the nested types, where they
// mean the item's figure and not the manager's member.
void MenuManager::Reflect(gl::Reflector& r) {
  r.Field("state", state);
  r.Field("menuVehicles", menuVehicles);
  r.Field("menuTracks", menuTracks);
  r.Field("bodyColors", bodyColors);
  r.Field("rims", rims);
  r.Field("MainMenu", MainMenu);
  r.Field("mainPanel", mainPanel);
  r.Field("vehicleSelectPanel", vehicleSelectPanel);
  r.Field("trackSelectPanel", trackSelectPanel);
  r.Field("customizePanel", customizePanel);
  r.Field("vehicleStats", vehicleStats);
  r.Field("settingsPanel", settingsPanel);
  r.Field("promptPanel", promptPanel);
  r.Field("loadingPanel", loadingPanel);
  r.Field("loading", loading);
  // Play looks for a LoadingFillAmount among this panel's children, inactive ones included, and
  // gives it the scene to load.
  r.Field("loadingRightSide", loadingRightSide);
  r.Field("playerCurrency", playerCurrency);
  r.Field("menuState", menuState);
  r.Field("vehicleName", vehicleName);
  r.Field("selectVehicleButton", selectVehicleButton);
  r.Field("buyVehicleButton", buyVehicleButton);
  r.Field("customizeButton", customizeButton);
  r.Field("speed", speed);
  r.Field("accel", accel);
  r.Field("handling", handling);
  r.Field("braking", braking);
  r.Field("trackImage", trackImage);
  r.Field("trackName", trackName);
  r.Field("raceType", raceType);
  r.Field("lapCount", lapCount);
  r.Field("aiCount", aiCount);
  r.Field("aiDifficulty", aiDifficulty);
  r.Field("bestTime", bestTime);
  // Read in parallel with trackPrizes: row i of both describes the same place. Either list may be
  // shorter or have empty slots.
  r.Field("trackPrizePlaces", trackPrizePlaces);
  r.Field("trackPrizes", trackPrizes);
  // The number of names limits the rows shown. Three names and a field of two give two rows, while
  // a medal race uses every medal name.
  r.Field("prizePlaceNames", prizePlaceNames);
  r.Field("prizeMedalNames", prizeMedalNames);
  // The first {} is replaced by the amount, so "+{}" with 500 gives "+500". Without the mark the
  // amount stands alone.
  r.Field("prizeFormat", prizeFormat);
  r.Field("noPrizeText", noPrizeText);
  r.Field("trackLength", trackLength);
  r.Field("raceButton", raceButton);
  r.Field("buyTrackButton", buyTrackButton);
  r.Field("apply", apply);
  r.Field("buy", buy);
  r.Field("colorsPanel", colorsPanel);
  // The total Buy asks for on the customize screen and Grant deducts.
  r.Field("incartCr", incartCr);
  r.Field("bodyColPrice", bodyColPrice);
  r.Field("rimPrice", rimPrice);
  r.Field("upgradePrice", upgradePrice);
  // Negative means nothing is picked, as for selectedRimID: Grant applies an ID from 0 up.
  r.Field("selectedColorID", selectedColorID);
  r.Field("selectedRimID", selectedRimID);
  r.Field("selectedUpgradeID", selectedUpgradeID);
  r.Field("playerName", playerName);
  r.Field("masterVolume", masterVolume);
  r.Field("graphicLevel", graphicLevel);
  r.Field("mobileTouchSteer", mobileTouchSteer);
  r.Field("mobileTiltSteer", mobileTiltSteer);
  r.Field("mobileAutoAcceleration", mobileAutoAcceleration);
  r.Field("musicVolume", musicVolume);
  r.Field("effectsVolume", effectsVolume);
  // The option order is fixed by the code: kilometres, then miles.
  r.Field("speedUnit", speedUnit);
  // Options must follow kFrameCaps: 30, 60, then the display's pace.
  r.Field("frameCap", frameCap);
  r.Field("vsync", vsync);
  r.Field("fullScreen", fullScreen);
  r.Field("cameraView", cameraView);
  r.Field("applyExpensiveGraphicChanges", applyExpensiveGraphicChanges);
  r.Field("loadingBar", loadingBar);
  r.Field("promptTitle", promptTitle);
  r.Field("promptText", promptText);
  r.Field("accept", accept);
  r.Field("cancel", cancel);
  r.Field("itemPrice", itemPrice);
  r.Field("locked", locked);
  r.Field("cart", cart);
  r.Field("nextArrow", nextArrow);
  r.Field("prevArrow", prevArrow);
  // The live switch, turned off while the car is dragged; _autoRotate tells whether it comes back
  // on.
  r.Field("autoRotateVehicles", autoRotateVehicles);
  r.Field("rotateVehicleByDrag", rotateVehicleByDrag);
  r.Field("rotateSpeed", rotateSpeed);
  r.Field("maxOpponents", maxOpponents, gl::AtLeast(0));
  // At least 1 because the race-type counter runs from 1 up to this number.
  r.Field("raceTypes", raceTypes, gl::AtLeast(1));
  // No limits are set on the indices here, so code that uses them tests the range first, as
  // CycleVehicles and Grant do.
  r.Field("vehicleIndex", vehicleIndex);
  r.Field("prevVehicleIndex", prevVehicleIndex);
  r.Field("trackIndex", trackIndex);
  // Counts from 1, as does aiDiffIndex: 2 stands for the enum value 1.
  r.Field("raceTypeIndex", raceTypeIndex);
  r.Field("aiDiffIndex", aiDiffIndex);
  r.Field("previousState", previousState);
  r.Field("raycastTarget", raycastTarget);
  r.Field("_autoRotate", _autoRotate);
  // RotateVehicle sets 1 or -1; it multiplies the speed, so 0 would stop the automatic turn.
  r.Field("rotateDir", rotateDir);
  r.Field("lastColTex", lastColTex);
  r.Field("lastRimTex", lastRimTex);
  r.Field("ExitPanel", ExitPanel);
  r.Field("Carspanel", Carspanel);
  r.Field("video", video);
  r.Field("Cars", Cars);
  r.Field("PriceBar", PriceBar);

  // Operations are found by these strings, odd spellings included, so a renamed string breaks
  // whatever calls it.
  r.Method("UpdateUI", &MenuManager::UpdateUI);
  r.Method("VehicleSelect", &MenuManager::VehicleSelect);
  r.Method("TrackSelect", &MenuManager::TrackSelect);
  r.Method("Customize", &MenuManager::Customize);
  r.Method("Settings", &MenuManager::Settings);
  r.Method("Back", &MenuManager::Back);
  r.Method("back_From_Vehicle", &MenuManager::back_From_Vehicle);
  r.Method("ExitGame", &MenuManager::ExitGame);
  r.Method("ButtonSFX", &MenuManager::ButtonSFX);
  r.Method("CycleVehicles", &MenuManager::CycleVehicles);
  r.Method("NextArrow", &MenuManager::NextArrow);
  r.Method("PreviousArrow", &MenuManager::PreviousArrow);
  r.Method("Buy", &MenuManager::Buy);
  r.Method("AcceptPrompt", &MenuManager::AcceptPrompt);
  r.Method("ClosePromptPanel", &MenuManager::ClosePromptPanel);
  // Can be called with no prompt open, which is why Grant tests the balance itself for a rewarded
  // track or cart.
  r.Method("AcceptPromptReward", &MenuManager::AcceptPromptReward);
  r.Method("CarReward", &MenuManager::CarReward);
  r.Method("CheckForUnlockedVehiclesAndTracks", &MenuManager::CheckForUnlockedVehiclesAndTracks);
  r.Method("ChooseVehicle", &MenuManager::ChooseVehicle);
  r.Method("SelectCar", &MenuManager::SelectCar);
  // Starts the same load as SelectCar; both names stay because either may be called.
  r.Method("VehicleSelect_to_LevelSelect", &MenuManager::VehicleSelect_to_LevelSelect);
  r.Method("SetGraphicsQuality", &MenuManager::SetGraphicsQuality);
  r.Method("GetGrahicLevelFromDropdown", &MenuManager::GetGrahicLevelFromDropdown);
  r.Method("SetMasterVolFromSlider", &MenuManager::SetMasterVolFromSlider);
  r.Method("SetPlayerNameFromInputField", &MenuManager::SetPlayerNameFromInputField);
  // The toggle's new value is passed in but ignored, here and for tilt.
  r.Method("ToggleTouchControl", &MenuManager::ToggleTouchControl);
  r.Method("ToggleTiltControl", &MenuManager::ToggleTiltControl);
  r.Method("ToggleAutoAccel", &MenuManager::ToggleAutoAccel);
  r.Method("SetMusicVolFromSlider", &MenuManager::SetMusicVolFromSlider);
  r.Method("SetEffectsVolFromSlider", &MenuManager::SetEffectsVolFromSlider);
  r.Method("SetSpeedUnitFromDropdown", &MenuManager::SetSpeedUnitFromDropdown);
  r.Method("SetFrameCapFromDropdown", &MenuManager::SetFrameCapFromDropdown);
  r.Method("ToggleVSync", &MenuManager::ToggleVSync);
  r.Method("ToggleFullScreen", &MenuManager::ToggleFullScreen);
  r.Method("SetCameraViewFromDropdown", &MenuManager::SetCameraViewFromDropdown);
  r.Method("CycleTracks", &MenuManager::CycleTracks);
  r.Method("AdjustRaceType", &MenuManager::AdjustRaceType);
  r.Method("AdjustLaps", &MenuManager::AdjustLaps);
  r.Method("AdjustAiCount", &MenuManager::AdjustAiCount);
  r.Method("AdjustAiDifficulty", &MenuManager::AdjustAiDifficulty);
  // LoadScene is not registered: Play is the entry that stores the race choices first.
  r.Method("Play", &MenuManager::Play);
  r.Method("LoadCustomizations", &MenuManager::LoadCustomizations);
  r.Method("CheckForUnlockedCustomizations", &MenuManager::CheckForUnlockedCustomizations);
  r.Method("SelectColor", &MenuManager::SelectColor);
  r.Method("SelectRim", &MenuManager::SelectRim);
  r.Method("ApplyCustomizationChanges", &MenuManager::ApplyCustomizationChanges);
  r.Method("RevertCustomizationChanges", &MenuManager::RevertCustomizationChanges);
  r.Method("MoreGame", &MenuManager::MoreGame);
  r.Method("PrivacyPolicy", &MenuManager::PrivacyPolicy);
  r.Method("RateUS", &MenuManager::RateUS);
  r.Method("Store", &MenuManager::Store);
  r.Method("Share", &MenuManager::Share);
  r.Method("Inter_Ad", &MenuManager::Inter_Ad);
  r.Method("showInterstitialAdWithRCExit", &MenuManager::showInterstitialAdWithRCExit);
}
