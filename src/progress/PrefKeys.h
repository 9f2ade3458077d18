#pragma once
#include <string>

#include "platform/racekit/RacePrefKeys.h"

// Every preference key the game reads or writes, in one place. The texts are the stored
// format: a renamed constant would orphan every installed player's progress. The keys the
// racing kit shares (race settings, volume, controls, best laps) are spelled in
// platform/racekit/RacePrefKeys.h and seen here as keys::Laps and the like.
namespace keys {
using namespace gl::racekeys;

// Currency and garage.
inline constexpr const char* Currency = "Currency";
inline constexpr const char* SelectedVehicle = "SelectedVehicle";

// Settings and switches.
inline constexpr const char* GraphicLevel = "GraphicLevel";
inline constexpr const char* Sounds = "Sounds";
inline constexpr const char* Music = "Music";
inline constexpr const char* privacyChecked = "privacyChecked";
// 1 once the driving controls have been shown on a race's grid; they show in the first race only.
inline constexpr const char* ControlsHintShown = "ControlsHintShown";

// Career.
inline constexpr const char* Mode = "Mode";
inline constexpr const char* Level = "Level";
inline constexpr const char* unlockLevels = "unlockLevels";
inline constexpr const char* Coins = "Coins";
inline constexpr const char* dog1 = "dog1";
inline constexpr const char* dog2 = "dog2";
inline constexpr const char* dog3 = "dog3";
inline constexpr const char* Dog1Buybtn = "Dog1Buybtn";
inline constexpr const char* UnlockDog2Buybtn = "UnlockDog2Buybtn";
inline constexpr const char* UnlockDog3Buybtn = "UnlockDog3Buybtn";
inline constexpr const char* levelback = "levelback";
inline constexpr const char* HomeBtn = "HomeBtn";
inline constexpr const char* unlock_level = "unlock_level";
inline constexpr const char* unlockedlevel = "unlockedlevel";
inline constexpr const char* LEVELSELECTION = "LEVELSELECTION";
inline constexpr const char* GameplayBtn = "GameplayBtn";
inline constexpr const char* GUNSELECTION = "GUNSELECTION";
inline constexpr const char* UnlockAllpenal = "UnlockAllpenal";
inline constexpr const char* CoinsBar = "CoinsBar";

// Analytics bookkeeping and advertising.
inline constexpr const char* firstin = "firstin";
inline constexpr const char* failedrestart = "failedrestart";
inline constexpr const char* ADSUNLOCK = "ADSUNLOCK";

// The keys behind the save_data properties. Note the lower-case "coins" and "gems": they are
// not the career "Coins" counter above.
inline constexpr const char* coins = "coins";
inline constexpr const char* gems = "gems";
inline constexpr const char* mode = "mode";
inline constexpr const char* removeads = "removeads";
inline constexpr const char* selectedPlayer = "selectedPlayer";
inline constexpr const char* weaponNum = "weaponNum";
inline constexpr const char* Level1 = "Level1";
inline constexpr const char* Level2 = "Level2";
inline constexpr const char* playMode = "playMode";
inline constexpr const char* playMode1 = "playMode1";
inline constexpr const char* playMode2 = "playMode2";
inline constexpr const char* ModeSelectionOn = "ModeSelectionOn";

// Composed keys: plain concatenation, numbers in decimal digits, names exactly as authored.
inline std::string BodyColor(int finishId, const std::string& vehicle) {
  return "BodyColor" + std::to_string(finishId) + vehicle;
}
inline std::string VehicleRim(int finishId, const std::string& vehicle) {
  return "VehicleRim" + std::to_string(finishId) + vehicle;
}
inline std::string CurrentBodyColor(const std::string& vehicle) {
  return "CurrentBodyColor" + vehicle;
}
inline std::string CurrentRim(const std::string& vehicle) { return "CurrentRim" + vehicle; }

}  // namespace keys
