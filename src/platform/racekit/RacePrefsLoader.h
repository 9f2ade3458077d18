#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/racekit/RaceController.h"

namespace gl {

// Hands the race settings the garage stored to the race controller when it is created. A key
// that is absent leaves the scene's own setting.
class RacePrefsLoader : public Component {
 public:
  // Where the vehicle templates live among the packaged resources; the stored
  // "PlayerVehicle" names a template below it.
  std::string resourceFolderPrefix = "vehicles/";

  void LoadPreferences(RaceController& race);
  void Reflect(Reflector& r) override;
};

}  // namespace gl
