#pragma once
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/racekit/RaceController.h"

namespace gl {

// The race settings the garage stored, as the race controller takes them over. An empty value
// is a key that was absent (or unusable): the race keeps the scene's own setting for it.
struct RaceSettings {
  // An empty template when the stored vehicle names none, so the race spawns no player.
  std::optional<TemplateRef> playerVehicle;
  std::optional<std::string> playerName;
  std::optional<int> totalLaps;
  std::optional<int> totalRacers;  // the stored opponents plus the player
  // An AiDriver difficulty level: 1 Easy, 2 Meduim, 3 Hard.
  std::optional<int> aiDifficulty;
  std::optional<RaceType> raceType;
};

// Reads the race settings the garage stored, for the race controller to apply once when it is
// created. Each value taken is logged with its key.
class RacePrefsLoader : public Component {
 public:
  // Where the vehicle templates live among the packaged resources; the stored
  // "PlayerVehicle" names a template below it.
  std::string resourceFolderPrefix = "vehicles/";

  RaceSettings LoadPreferences() const;
  void Reflect(Reflector& r) override;
};

}  // namespace gl
