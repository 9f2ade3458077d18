#pragma once
#include <string>

// The preference keys the racing kit reads and writes, in one place; the game's own key list
// (progress/PrefKeys.h) takes them from here. The texts are the stored format: a renamed
// constant would orphan every installed player's progress.
namespace gl::racekeys {

// Race settings handed from the garage to the race scene.
inline constexpr const char* PlayerVehicle = "PlayerVehicle";
inline constexpr const char* RaceType = "RaceType";
inline constexpr const char* AiDifficulty = "AiDifficulty";
inline constexpr const char* Opponents = "Opponents";
inline constexpr const char* Laps = "Laps";
inline constexpr const char* PlayerName = "PlayerName";

// Settings and switches the race reads.
inline constexpr const char* MasterVolume = "MasterVolume";
inline constexpr const char* AutoAcceleration = "AutoAcceleration";
inline constexpr const char* MobileControlType = "MobileControlType";
// Written when the player starts the race from the grid.
inline constexpr const char* AIiskinematic = "AIiskinematic";

// A track's best lap: as shown ("01:02:03") and in seconds. Plain concatenation with the
// scene name exactly as authored.
inline std::string BestTime(const std::string& scene) { return "BestTime" + scene; }
inline std::string BestTimeFloat(const std::string& scene) { return "BestTimeFloat" + scene; }

}  // namespace gl::racekeys
