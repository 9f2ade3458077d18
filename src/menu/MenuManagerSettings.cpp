// The settings the garage restores and stores: graphics quality, volume, name, steering.
#include "menu/MenuManager.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "platform/racekit/RaceAudio.h"
#include "progress/PrefKeys.h"

void MenuManager::SetGraphicsQuality(int level) {
  gl::QualitySettings::SetQualityLevel(level, applyExpensiveGraphicChanges);
  gl::Prefs::SetInt(keys::GraphicLevel, level);
}

void MenuManager::GetGrahicLevelFromDropdown() {
  if (graphicLevel) SetGraphicsQuality(graphicLevel->value());
}

void MenuManager::SetMasterVolFromSlider() {
  if (!masterVolume) return;
  gl::Prefs::SetFloat(keys::MasterVolume, masterVolume->value());
  if (auto* audio = gl::Engine::Current()->FindObjectOfType<gl::RaceAudio>()) audio->ApplyVolume();
}

void MenuManager::SetPlayerNameFromInputField() {
  if (playerName) gl::Prefs::SetString(keys::PlayerName, playerName->text());
}

// Both steering operations select their own method whatever the toggle's new value, so the
// two toggles act as a pair of radio buttons.
void MenuManager::ToggleTouchControl(bool) {
  if (!mobileTouchSteer || !mobileTiltSteer) return;
  mobileTouchSteer->SetIsOnWithoutNotify(true);
  mobileTiltSteer->SetIsOnWithoutNotify(false);
  gl::Prefs::SetString(keys::MobileControlType, "Touch");
}

void MenuManager::ToggleTiltControl(bool) {
  if (!mobileTouchSteer || !mobileTiltSteer) return;
  mobileTouchSteer->SetIsOnWithoutNotify(false);
  mobileTiltSteer->SetIsOnWithoutNotify(true);
  gl::Prefs::SetString(keys::MobileControlType, "Tilt");
}

void MenuManager::ToggleAutoAccel() {
  if (mobileAutoAcceleration)
    gl::Prefs::SetString(keys::AutoAcceleration, mobileAutoAcceleration->isOn() ? "True" : "False");
}
