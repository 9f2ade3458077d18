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

RaceSettings RacePrefsLoader::LoadPreferences() const {
  RaceSettings race;
  // A value stored as another kind reads as absent (the store warns once), so the race keeps
  // its scene's own setting for it.
  if (auto stored = Prefs::ReadString(racekeys::PlayerVehicle)) {
    const std::string& name = *stored;
    std::string path = resourceFolderPrefix + name;
    if (Resources::LoadTemplate(path)) {
      race.playerVehicle = TemplateRef{"resources/" + path};
      Took(racekeys::PlayerVehicle, name);
    } else {
      Log::Error("RacePrefsLoader: stored PlayerVehicle \"" + name +
                 "\" names no vehicle template at resources/" + path);
      race.playerVehicle = TemplateRef{};
    }
  }
  if (auto stored = Prefs::ReadString(racekeys::PlayerName)) {
    const std::string& name = *stored;
    if (!name.empty()) {
      race.playerName = name;
      Took(racekeys::PlayerName, name);
    }
  }
  if (auto stored = Prefs::ReadInt(racekeys::Laps)) {
    int laps = *stored;
    race.totalLaps = laps;
    Took(racekeys::Laps, std::to_string(laps));
  }
  if (auto stored = Prefs::ReadInt(racekeys::Opponents)) {
    int opponents = *stored;
    // The player makes one more racer; the most a 32-bit count can hold stays the most, so a
    // huge stored count fills the grid instead of wrapping to a negative number.
    int racers = opponents == std::numeric_limits<int>::max() ? opponents : opponents + 1;
    race.totalRacers = racers;
    Took(racekeys::Opponents, std::to_string(opponents));
  }
  if (auto stored = Prefs::ReadString(racekeys::AiDifficulty)) {
    const std::string& level = *stored;
    // "Custom" and unknown names keep the race's own difficulty.
    static const char* const kLevels[] = {"Easy", "Meduim", "Hard"};
    bool known = level == "Custom";
    for (int i = 0; i < 3; ++i)
      if (level == kLevels[i]) {
        race.aiDifficulty = i + 1;
        Took(racekeys::AiDifficulty, level);
        known = true;
      }
    if (!known)
      Log::Warning("RacePrefsLoader: stored AiDifficulty \"" + level +
                   "\" names no difficulty (Easy, Meduim, Hard); the race keeps its own");
  }
  if (auto stored = Prefs::ReadString(racekeys::RaceType)) {
    const std::string& type = *stored;
    if (type.empty()) {
      Log::Info("Race type was not loaded");
    } else {
      bool known = false;
      for (int i = 0; i < EnumInfo<RaceType>::count; ++i)
        if (type == EnumInfo<RaceType>::names[i]) {
          race.raceType = static_cast<RaceType>(i);
          Took(racekeys::RaceType, type);
          known = true;
        }
      if (!known) {
        std::string names;
        for (int i = 0; i < EnumInfo<RaceType>::count; ++i)
          names += std::string(i ? ", " : "") + EnumInfo<RaceType>::names[i];
        Log::Warning("RacePrefsLoader: stored RaceType \"" + type + "\" names no race type (" +
                     names + "); the race keeps its own");
      }
    }
  }
  return race;
}

void RacePrefsLoader::Reflect(Reflector& r) {
  r.Field("resourceFolderPrefix", resourceFolderPrefix);
}

}  // namespace gl
