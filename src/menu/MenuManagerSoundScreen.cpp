// The settings page of sound, screen and camera: the music and effects volumes beside the
// master, the speed unit, the frame cap, vsync, full screen and the race camera. The engine
// applies each from the store (the mixer's groups, the window host, the HUD, the chase camera).
#include <algorithm>

#include "menu/MenuManager.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Prefs.h"
#include "platform/core/SettingsKeys.h"
#include "platform/racekit/SpeedUnit.h"

namespace {
// The frame cap's options in order: 30, 60, the display's own pace (stored as 0).
constexpr int kFrameCaps[] = {30, 60, 0};

// Turns a stored cap into its option: 60 gives 1. A value not in the list, such as 45, gives 2,
// the display's own pace.
int CapIndex(int stored) {
  for (int i = 0; i < 3; ++i)
    if (kFrameCaps[i] == stored) return i;
  return 2;
}
}  // namespace

// Each control gets its stored value silently and only then its listener, so filling the page
// stores nothing back. Absent controls are skipped. Listeners are added without removing earlier
// ones, so call it once per menu load.
void MenuManager::LoadSoundScreenSettings() {
  namespace sk = gl::settingskeys;
  if (musicVolume) {
    musicVolume->SetValueWithoutNotify(gl::Prefs::GetFloat(sk::MusicVolume, 1.f));
    musicVolume->onValueChanged.AddListener([this](float) { SetMusicVolFromSlider(); });
  }
  if (effectsVolume) {
    effectsVolume->SetValueWithoutNotify(gl::Prefs::GetFloat(sk::EffectsVolume, 1.f));
    effectsVolume->onValueChanged.AddListener([this](float) { SetEffectsVolFromSlider(); });
  }
  if (speedUnit) {
    speedUnit->SetValueWithoutNotify(gl::CurrentSpeedUnit() == gl::SpeedUnit::Mph ? 1 : 0);
    speedUnit->onValueChanged.AddListener([this](int) { SetSpeedUnitFromDropdown(); });
  }
  if (frameCap) {
    frameCap->SetValueWithoutNotify(CapIndex(gl::Prefs::GetInt(sk::FrameCap, 0)));
    frameCap->onValueChanged.AddListener([this](int) { SetFrameCapFromDropdown(); });
  }
  if (vsync) {
    // The defaults differ: vsync is on unless 0 is stored, full screen off unless 1 is.
    vsync->SetIsOnWithoutNotify(gl::Prefs::GetInt(sk::VSync, 1) != 0);
    vsync->onValueChanged.AddListener([this](bool) { ToggleVSync(); });
  }
  if (fullScreen) {
    fullScreen->SetIsOnWithoutNotify(gl::Prefs::GetInt(sk::FullScreen, 0) == 1);
    fullScreen->onValueChanged.AddListener([this](bool) { ToggleFullScreen(); });
  }
  if (cameraView) {
    int view = gl::Prefs::GetInt(sk::CameraView, 0);
    // An unknown stored view, say 5, falls back to 0, whereas the setter below clamps a 5 to 2.
    cameraView->SetValueWithoutNotify(view >= 0 && view <= 2 ? view : 0);
    cameraView->onValueChanged.AddListener([this](int) { SetCameraViewFromDropdown(); });
  }
}

// Stores the level and also hands it to the mixer, so the change is heard at once. SetGroupVolume
// limits what is heard to 0 to 1; the store keeps the slider's own value.
void MenuManager::SetMusicVolFromSlider() {
  if (!musicVolume) return;
  gl::Prefs::SetFloat(gl::settingskeys::MusicVolume, musicVolume->value());
  gl::Audio::SetGroupVolume(gl::AudioGroup::Music, musicVolume->value());
}

void MenuManager::SetEffectsVolFromSlider() {
  if (!effectsVolume) return;
  gl::Prefs::SetFloat(gl::settingskeys::EffectsVolume, effectsVolume->value());
  gl::Audio::SetGroupVolume(gl::AudioGroup::Effects, effectsVolume->value());
}

// Option 1 is miles and any other value kilometres, matching the order used when loading.
void MenuManager::SetSpeedUnitFromDropdown() {
  if (speedUnit)
    gl::SetSpeedUnit(speedUnit->value() == 1 ? gl::SpeedUnit::Mph : gl::SpeedUnit::Kmh);
}

// Stores the cap itself, not the option's position. The clamp keeps the lookup inside the table: 7
// reads entry 2 and stores 0.
void MenuManager::SetFrameCapFromDropdown() {
  if (frameCap)
    gl::Prefs::SetInt(gl::settingskeys::FrameCap, kFrameCaps[std::clamp(frameCap->value(), 0, 2)]);
}

// Only the store is written here, as with full screen, the frame cap and the camera.
void MenuManager::ToggleVSync() {
  if (vsync) gl::Prefs::SetInt(gl::settingskeys::VSync, vsync->isOn() ? 1 : 0);
}

void MenuManager::ToggleFullScreen() {
  if (fullScreen) gl::Prefs::SetInt(gl::settingskeys::FullScreen, fullScreen->isOn() ? 1 : 0);
}

void MenuManager::SetCameraViewFromDropdown() {
  if (cameraView)
    gl::Prefs::SetInt(gl::settingskeys::CameraView, std::clamp(cameraView->value(), 0, 2));
}
