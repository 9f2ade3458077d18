#pragma once
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"
#include "platform/core/Routine.h"
#include "platform/racekit/RaceController.h"
#include "platform/racekit/RacerStats.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace gl {

class StandingsBoard;

// One row of the results table: the racer's place, name, result (race time, gap to the winner or
// the race's score) and prize, on a backing that marks the player's row.
struct ResultsRow {
  Ref<Image> backing;
  Ref<Text> place;
  Ref<Text> name;
  Ref<Text> result;
  Ref<Text> prize;

  void Reflect(Reflector& r);
};

// The race HUD: the countdown, race messages, the racing read-outs of the player's racer, one
// panel per race state and the controls on them (start, pause and resume, restart, exit).
// Every widget is optional; a missing one is skipped.
class RaceHud : public Component {
 public:
  Ref<Text> countdownText;
  // The in-race standings: one line per racer, best first ("1  You").
  Ref<Text> standingsText;
  std::vector<Ref<RacerStats>> standings;
  // Holds the racing read-outs; its children are hidden when the player's race ends.
  Ref<GameObject> racePanel;
  Ref<Text> finishedText;
  Ref<GameObject> startingGridPanel;
  Ref<GameObject> racingPanel;
  Ref<GameObject> pausedPanel;
  Ref<GameObject> knockedOutPanel;
  Ref<GameObject> completePanel;
  // The replay's controls (pause, speed, leave), shown while the player watches the replay.
  Ref<GameObject> replayPanel;

  // Short race messages ("New best time!", a racer knocked out).
  Ref<Text> messageText;
  // The player's read-outs while racing.
  Ref<Text> lapText;          // the lap, "2/3"; in a time trial "2"
  Ref<Text> positionText;     // the position, "2/6"; hidden with one racer
  Ref<Text> lapTimeText;      // the current lap's time
  Ref<Text> timerText;        // the clock of a checkpoint or timed drift race
  Ref<Text> bestLapText;      // this race's best lap
  Ref<Text> bestTimeText;     // the track's stored best lap
  Ref<Text> eliminationText;  // the elimination clock, in elimination races
  Ref<Text> scoreText;        // drift points or the speed-trap total
  // The knocked-out panel.
  Ref<Text> failTitleText;
  Ref<Text> failReasonText;
  // The complete panel: a results row per racer, best first; rows no racer fills are hidden. A
  // player placed below the last row takes that row, so the player's result always shows.
  std::vector<ResultsRow> resultsRows;
  Color resultsRowColor = Color::Clear();
  Color resultsPlayerRowColor = Color::White();
  Ref<Text> rewardCurrencyText;
  Ref<Text> rewardVehicleText;
  Ref<Text> rewardTrackText;
  // Covers the screen for fades; its alpha is driven by the fade routines.
  Ref<Image> fadeImage;

  // Seconds the start control waits before the countdown.
  float startCountdownDelay = 1.f;
  // The scene the exit control loads; the game names it (empty: the control stays put).
  std::string exitScene;
  // The complete panel's reward lines in the game's own words: "{}" stands for the amount (with
  // thousands separators) or the unlocked name. Empty: the bare amount or name.
  std::string currencyRewardText;
  std::string unlockRewardText;

  // The read-outs, messages and results rows in the game's own words, each a format whose "{}"
  // stands for the value (empty: the bare value). The racing kit spells none of them itself.
  std::string lapFormat;                  // the lap, "2/3" or "2"
  std::string positionFormat;             // "2/6"
  std::string lapTimeFormat;              // a race time
  std::string timeLeftFormat;             // a race time
  std::string bestLapFormat;              // a race time, or noTimeText
  std::string bestTimeFormat;             // the stored best lap, or noTimeText
  std::string eliminationFormat;          // a race time
  std::string driftFormat;                // whole drift points banked
  std::string driftGainFormat = "  +{}";  // the points of the slide going on, after driftFormat
  std::string speedTrapFormat;            // whole km/h summed over the speed traps
  std::string noTimeText;                 // in place of a time not yet taken
  std::string newBestTimeText;            // the message of a new track best (empty: no message)
  std::string newBestLapFormat = " {}";   // the new best lap's time, after newBestTimeText
  std::string checkpointTimeFormat;       // the message of a checkpoint's added seconds, whole
  std::string trapSpeedFormat;            // the message of a speed trap's km/h, whole
  // Results rows. A drift race's place is the medal won (names gold first) or noMedalText, as
  // the race pays by medal. The result of a race run to the line is the winner's race time and
  // everyone else's gap to it; a racer still on the road has noTimeText.
  std::string resultsPointsFormat;  // whole drift points
  std::string resultsSpeedFormat;   // whole km/h
  std::string resultsTimeFormat;    // the winner's race time
  std::string resultsGapFormat;     // a race time behind the winner
  std::string resultsOutText;       // a racer knocked out or eliminated
  std::string resultsPrizeFormat;   // whole currency with thousands separators
  std::string noPrizeText;          // a racer whose place pays nothing
  std::vector<std::string> medalNames;
  std::string noMedalText;

  void SetCountdownText(const std::string& text);
  void SetFinishedText(const std::string& text);
  void HideRacePanelChildren();
  // Shows the panel of the state and hides the others.
  void UpdatePanels(RaceState state);
  // Rebuilds the standings list from the racers now in the scene.
  void RefreshStandings();
  // Shows a message for `duration` seconds of game time; a newer message replaces it.
  void ShowRaceMessage(const std::string& text, float duration, Color color);
  // The knocked-out panel's title and reason; the panel shows with the KnockedOut state.
  void SetFailInfo(const std::string& title, const std::string& reason);
  // Shows the knocked-out panel at once with its title and reason.
  void ShowFailPanel(const std::string& title, const std::string& reason);
  // Reward texts of the complete panel, through currencyRewardText and unlockRewardText.
  void ShowRewardCurrency(int amount);
  void ShowRewardVehicle(const std::string& key);
  void ShowRewardTrack(const std::string& key);
  // The stored best lap of this track through bestTimeFormat, or noTimeText.
  void RefreshBestTime();
  // The player's messages of a race: a new track best, a checkpoint's seconds, a trap's speed.
  void ShowNewBestTime(float lapTime);
  void ShowCheckpointTime(float seconds);
  void ShowTrapSpeed(float kmh);
  // The results row's place of a drift score: the medal's name or noMedalText.
  std::string MedalText(float points) const;
  // The fade cover goes from opaque to clear (out) or from clear to opaque (in), `speed` of
  // the full range per second of real time, so a fade runs while the game is paused.
  Routine ScreenFadeOut(float speed);
  Routine ScreenFadeIn(float speed);
  void StartScreenFadeOut(float speed) { StartCoroutine(ScreenFadeOut(speed)); }

  // Controls.
  // The starting grid's start control: stores "AIiskinematic" = 1 and starts the countdown.
  void StartCountdown();
  void PauseResume();
  // Both resume first when the race is paused.
  void Restart();
  void Exit();

  // A whole number with thousands separators ("1,500").
  static std::string FormatThousands(int value);

  void Start() override;
  void Update() override;
  void Reflect(Reflector& r) override;

 private:
  std::vector<RacerStats*> Ranking();
  // Everyone in the race for the results: the ranking, then the racers knocked out, the last to
  // go out first.
  std::vector<RacerStats*> ResultsOrder();
  std::string ResultOf(const RacerStats& racer, const RacerStats* winner) const;
  std::string PrizeText(const RacePrize& prize) const;
  void ShowStandings();
  void ShowReadouts();
  void ShowResults();
  void ResumeIfPaused();
  Routine ClearMessageAfter(float seconds, int serial);
  Routine Fade(float from, float to, float speed);
  RacerStats* Player();
  Ref<RacerStats> player_;
  Ref<StandingsBoard> board_;
  int messageSerial_ = 0;
};

}  // namespace gl
