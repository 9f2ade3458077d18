// The settings the garage restores and stores (graphics quality, volume, name, steering), and
// the garage's outbound links and interstitials.
#include <cctype>

#include "menu/MenuManager.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Resources.h"
#include "platform/racekit/RaceAudio.h"
#include "progress/PrefKeys.h"
#include "shell/shared/AdPlacements.h"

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
// A missing toggle is skipped; the choice is still stored.
void MenuManager::ToggleTouchControl(bool) {
  if (mobileTouchSteer) mobileTouchSteer->SetIsOnWithoutNotify(true);
  if (mobileTiltSteer) mobileTiltSteer->SetIsOnWithoutNotify(false);
  gl::Prefs::SetString(keys::MobileControlType, "Touch");
}

void MenuManager::ToggleTiltControl(bool) {
  if (mobileTouchSteer) mobileTouchSteer->SetIsOnWithoutNotify(false);
  if (mobileTiltSteer) mobileTiltSteer->SetIsOnWithoutNotify(true);
  gl::Prefs::SetString(keys::MobileControlType, "Tilt");
}

void MenuManager::ToggleAutoAccel() {
  if (mobileAutoAcceleration)
    gl::Prefs::SetString(keys::AutoAcceleration, mobileAutoAcceleration->isOn() ? "True" : "False");
}

namespace {
// The maker's developer name and privacy page are build settings, beside the package
// identifier in build.json, so a rebranded build changes them in one place.
std::string BuildSetting(const char* key) {
  auto text = gl::Resources::ReadAssetFile("build.json");
  if (!text) return "";
  gl::Json j = gl::Json::parse(*text, nullptr, false);
  if (j.is_object() && j.contains(key) && j[key].is_string()) return j[key].get<std::string>();
  gl::Log::Warning(std::string("MenuManager: build.json has no text \"") + key +
                   "\"; link not opened");
  return "";
}

// A query value: letters, digits and -._~ stay, anything else (a space in a developer name)
// is percent-encoded.
std::string QueryValue(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

constexpr const char* kStore = "https://play.google.com";

void Open(const std::string& url) {
  if (url.empty()) return;
  gl::Application::OpenURL(url);
}
}  // namespace

void MenuManager::MoreGame() {
  std::string developer = BuildSetting("developerName");
  if (!developer.empty())
    Open(std::string(kStore) + "/store/apps/developer?id=" + QueryValue(developer));
}

void MenuManager::PrivacyPolicy() { Open(BuildSetting("privacyPolicy")); }

void MenuManager::RateUS() {
  Open(std::string(kStore) + "/store/apps/details?id=" + gl::Application::identifier());
}

// Neither has a page of its own yet: both open nothing.
void MenuManager::Store() { Open(""); }

void MenuManager::Share() { Open(""); }

void MenuManager::Inter_Ad() { ShowPlacementInterstitial(); }

void MenuManager::showInterstitialAdWithRCExit(const std::string& key) {
  ShowGatedInterstitial(key);
}
