#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/racekit/RaceController.h"
#include "platform/racekit/RacerStats.h"
#include "platform/serialize/Reflect.h"
#include "platform/ui/Text.h"

namespace gl {

// The race HUD: the countdown, the in-race standings and one panel per race state.
class RaceHud : public Component {
 public:
  Ref<Text> countdownText;
  // The in-race standings: one line per racer, best first ("1  You").
  Ref<Text> standingsText;
  std::vector<Ref<RacerStats>> standings;
  // Holds the racing read-outs; hidden when the player's race ends.
  Ref<GameObject> racePanel;
  Ref<Text> finishedText;
  Ref<GameObject> startingGridPanel;
  Ref<GameObject> racingPanel;
  Ref<GameObject> pausedPanel;
  Ref<GameObject> knockedOutPanel;
  Ref<GameObject> completePanel;

  void SetCountdownText(const std::string& text);
  void SetFinishedText(const std::string& text);
  void HideRacePanelChildren();
  // Shows the panel of the state and hides the others.
  void UpdatePanels(RaceState state);
  // Rebuilds the standings list from the racers now in the scene.
  void RefreshStandings();
  void Update() override;
  void Reflect(Reflector& r) override;

 private:
  void ShowStandings();
};

}  // namespace gl
