#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/racekit/RacerStats.h"
#include "platform/serialize/Reflect.h"
#include "platform/ui/Text.h"

namespace gl {

// The race HUD.
class RaceHud : public Component {
 public:
  // The in-race standings: one line per racer, best first ("1  You").
  Ref<Text> standingsText;
  std::vector<Ref<RacerStats>> standings;

  // Rebuilds the standings list from the racers now in the scene.
  void RefreshStandings();
  void Update() override;
  void Reflect(Reflector& r) override;

 private:
  void ShowStandings();
};

}  // namespace gl
