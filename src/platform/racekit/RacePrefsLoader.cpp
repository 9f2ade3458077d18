#include "platform/racekit/RacePrefsLoader.h"

#include <limits>

#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Resources.h"
#include "platform/racekit/RacePrefKeys.h"

namespace gl {
namespace {
void Took(const std::string& key, const std::string& value) {
  Log::Info("RacePrefsLoader: " + key + " = " + value);
}
}  // namespace

void RacePrefsLoader::LoadPreferences(RaceController& race) {
  if (Prefs::HasKey(racekeys::PlayerVehicle)) {
    std::string name = Prefs::GetString(racekeys::PlayerVehicle);
    std::string path = resourceFolderPrefix + name;
    if (Resources::LoadTemplate(path)) {
      race.SetPlayerVehicle(TemplateRef{"resources/" + path});
    } else {
      Log::Error("RacePrefsLoader: stored PlayerVehicle \"" + name +
                 "\" names no vehicle template at resources/" + path);
      race.SetPlayerVehicle(TemplateRef{});
    }
    Took(racekeys::PlayerVehicle, name);
  }
  if (Prefs::HasKey(racekeys::PlayerName)) {
    std::string name = Prefs::GetString(racekeys::PlayerName);
    if (!name.empty()) {
      race.SetPlayerName(name);
      Took(racekeys::PlayerName, name);
    }
  }
  if (Prefs::HasKey(racekeys::Laps)) {
    int laps = Prefs::GetInt(racekeys::Laps);
    race.SetTotalLaps(laps);
    Took(racekeys::Laps, std::to_string(laps));
  }
  if (Prefs::HasKey(racekeys::Opponents)) {
    int opponents = Prefs::GetInt(racekeys::Opponents);
    // The player makes one more racer; the most a 32-bit count can hold stays the most, so a
    // huge stored count fills the grid instead of wrapping to a negative number.
    int racers = opponents == std::numeric_limits<int>::max() ? opponents : opponents + 1;
    race.SetTotalRacers(racers);
    Took(racekeys::Opponents, std::to_string(opponents));
  }
  if (Prefs::HasKey(racekeys::AiDifficulty)) {
    std::string level = Prefs::GetString(racekeys::AiDifficulty);
    // "Custom" and unknown names keep the race's own difficulty.
    static const char* const kLevels[] = {"Easy", "Meduim", "Hard"};
    bool known = level == "Custom";
    for (int i = 0; i < 3; ++i)
      if (level == kLevels[i]) {
        race.SetAiDifficultyLevel(i + 1);
        Took(racekeys::AiDifficulty, level);
        known = true;
      }
    if (!known)
      Log::Warning("RacePrefsLoader: stored AiDifficulty \"" + level +
                   "\" names no difficulty (Easy, Meduim, Hard); the race keeps its own");
  }
  if (Prefs::HasKey(racekeys::RaceType)) {
    std::string type = Prefs::GetString(racekeys::RaceType);
    if (type.empty()) {
      Log::Info("Race type was not loaded");
    } else {
      bool known = false;
      for (int i = 0; i < EnumInfo<RaceType>::count; ++i)
        if (type == EnumInfo<RaceType>::names[i]) {
          race.SetRaceType(static_cast<RaceType>(i));
          Took(racekeys::RaceType, type);
          known = true;
        }
      if (!known)
        Log::Warning("RacePrefsLoader: stored RaceType \"" + type +
                     "\" names no race type; the race keeps its own");
    }
  }
}

void RacePrefsLoader::Reflect(Reflector& r) {
  r.Field("resourceFolderPrefix", resourceFolderPrefix);
}

}  // namespace gl
