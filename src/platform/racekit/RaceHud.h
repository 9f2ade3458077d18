#pragma once
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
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

  // Short race messages (a racer knocked out).
  Ref<Text> messageText;
  // The knocked-out panel.
  Ref<Text> failTitleText;
  Ref<Text> failReasonText;
  // The complete panel's reward texts.
  Ref<Text> rewardCurrencyText;
  Ref<Text> rewardVehicleText;
  Ref<Text> rewardTrackText;

  void SetCountdownText(const std::string& text);
  void SetFinishedText(const std::string& text);
  void HideRacePanelChildren();
  // Shows the panel of the state and hides the others.
  void UpdatePanels(RaceState state);
  // Rebuilds the standings list from the racers now in the scene.
  void RefreshStandings();
  // Shows a message for `duration` seconds of game time; a newer message replaces it.
  void ShowRaceMessage(const std::string& text, float duration, Color color);
  // Shows the knocked-out panel at once with its title and reason.
  void ShowFailPanel(const std::string& title, const std::string& reason);
  // Reward texts of the complete panel: "You won : 1,500 Cr", "You Unlocked : Sprinter".
  void ShowRewardCurrency(int amount);
  void ShowRewardVehicle(const std::string& key);
  void ShowRewardTrack(const std::string& key);
  void StartScreenFadeOut(float) {}
  // A whole number with thousands separators ("1,500").
  static std::string FormatThousands(int value);
  void Update() override;
  void Reflect(Reflector& r) override;

 private:
  void ShowStandings();
  Routine ClearMessageAfter(float seconds, int serial);
  int messageSerial_ = 0;
};

}  // namespace gl
