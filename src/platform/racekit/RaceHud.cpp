/*
 * Turns the race's state and the racers' stats into widget text, and the HUD's controls into
 * requests to the race controller. Start picks the read-outs that the rules call for; from then on
 * Update redraws the standings, the read-outs and, once the race is complete, the results table.
 * The standings come first because ranking the racers settles the positions and finds the board
 * that the read-outs use. The game's words come in as formats that Fill completes with a value.
 * Messages and fades run as coroutines beside Update, so they span frames without holding it up.
 */
#include "platform/racekit/RaceHud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/racekit/DriftScorer.h"
#include "platform/racekit/RacePrefKeys.h"
#include "platform/racekit/SpeedUnit.h"
#include "platform/racekit/StandingsBoard.h"

namespace gl {
namespace {
// The game's text with the value in place of its "{}"; no text gives the bare value.
std::string Fill(const std::string& format, const std::string& value) {
  // Only the first "{}" is replaced: "Lap {}" with "2/3" gives "Lap 2/3". A format without one is
  // shown as it stands and the value is dropped.
  size_t at = format.find("{}");
  if (at == std::string::npos) return format.empty() ? value : format;
  return format.substr(0, at) + value + format.substr(at + 2);
}
// Writes to hidden widgets too, so a text set in advance is there when its panel opens.
void Set(const Ref<Text>& t, const std::string& s) {
  if (t) t->setText(s);
}
// Read-outs that are hidden are not kept up to date.
void SetLive(const Ref<Text>& t, const std::string& s) {
  // The hierarchy test also skips a read-out whose own flag is on but whose panel is hidden; it
  // catches up at the first Update after the panel shows.
  if (t && t->gameObject()->activeInHierarchy()) t->setText(s);
}
// Compares the widget's own flag, not its parents', so it can be set while the panel around it is
// hidden.
void Show(const Ref<Text>& t, bool on) {
  if (t && t->gameObject()->activeSelf() != on) t->gameObject()->SetActive(on);
}
std::string Number(float v) {
  char buf[32];
  // Rounded down, so a running score never shows a point before it is reached: 1499.8 reads
  // "1499", where the format alone would make it "1500".
  std::snprintf(buf, sizeof buf, "%.0f", std::floor(v));
  return buf;
}
// Nearest whole number, as a message shows a single reading.
std::string Rounded(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", v);
  return buf;
}
}  // namespace

// The stored best time needs no race, so it is filled in first. Without a race controller the
// panels and read-outs stay as the scene has them.
void RaceHud::Start() {
  RefreshBestTime();
  RaceController* race = RaceController::instance;
  if (!race) return;
  UpdatePanels(race->raceState());
  const RaceRules& rules = race->raceRules();
  Show(eliminationText, rules.showsEliminationClock);
  // The time-left read-out is for racers whose own clock counts down.
  Show(timerText, race->raceConfig().timerType == TimerType::CountDown &&
                      rules.clockFrom != RaceRules::ClockFrom::Nothing);
  Show(scoreText, rules.showsScore);
  Show(positionText, rules.showsPosition);
  // The message widget stays on and is blanked between messages, because ShowRaceMessage sets its
  // text but does not activate it.
  Show(messageText, true);
  Set(messageText, "");
}

void RaceHud::SetCountdownText(const std::string& text) { Set(countdownText, text); }

void RaceHud::SetFinishedText(const std::string& text) { Set(finishedText, text); }

// Switches off the children and leaves the panel's own flag alone, so activating the panel again
// does not bring them back.
void RaceHud::HideRacePanelChildren() {
  if (!racePanel) return;
  for (auto& ch : racePanel->children()) ch->SetActive(false);
}

void RaceHud::UpdatePanels(RaceState state) {
  // The table is filled before its panel is switched on, so it does not appear with old or empty
  // rows.
  if (state == RaceState::Complete) ShowResults();
  // This list and the states below are matched by index: a new panel needs an entry at the same
  // position in both, and the loops' bound of 6 raised.
  const Ref<GameObject>* panels[] = {&startingGridPanel, &racingPanel,     &pausedPanel,
                                     &completePanel,     &knockedOutPanel, &replayPanel};
  RaceState of[] = {RaceState::StartingGrid, RaceState::Racing,     RaceState::Paused,
                    RaceState::Complete,     RaceState::KnockedOut, RaceState::Replay};
  // Hide first, so no two panels are ever shown together.
  for (int i = 0; i < 6; ++i)
    if (*panels[i] && of[i] != state) (*panels[i])->SetActive(false);
  // Showing last also lets one object serve two states: the first loop hides it for the state that
  // does not match, and this one turns it back on.
  for (int i = 0; i < 6; ++i)
    if (*panels[i] && of[i] == state) (*panels[i])->SetActive(true);
}

void RaceHud::RefreshStandings() {
  // This list only decides the order when the scene has no StandingsBoard; see Ranking.
  standings.clear();
  for (RacerStats* s : Engine::Current()->FindObjectsOfType<RacerStats>())
    standings.emplace_back(s);
  ShowStandings();
}

void RaceHud::ShowRaceMessage(const std::string& text, float duration, Color color) {
  if (!messageText) return;
  messageText->color = color;
  messageText->setText(text);
  // Each message takes a new serial, and its timer clears the text only while that serial is the
  // latest. If message 1 runs for 2 seconds and message 2 arrives after 1, the first timer finds
  // serial 2 and leaves the newer text up.
  StartCoroutine(ClearMessageAfter(duration, ++messageSerial_));
}

Routine RaceHud::ClearMessageAfter(float seconds, int serial) {
  co_await WaitForSeconds{seconds};
  if (serial == messageSerial_) Set(messageText, "");
}

void RaceHud::SetFailInfo(const std::string& title, const std::string& reason) {
  Set(failTitleText, title);
  Set(failReasonText, reason);
}

// Leaves the other panels and the race state alone; the next UpdatePanels for another state hides
// it again.
void RaceHud::ShowFailPanel(const std::string& title, const std::string& reason) {
  SetFailInfo(title, reason);
  if (knockedOutPanel) knockedOutPanel->SetActive(true);
}

// A reward line may wait hidden until the finish pays it, so the panel only gives room to
// what was won.
void RaceHud::ShowRewardCurrency(int amount) {
  Set(rewardCurrencyText, Fill(currencyRewardText, FormatThousands(amount)));
  Show(rewardCurrencyText, true);
}
void RaceHud::ShowRewardVehicle(const std::string& key) {
  Set(rewardVehicleText, Fill(unlockRewardText, key));
  Show(rewardVehicleText, true);
}
void RaceHud::ShowRewardTrack(const std::string& key) {
  Set(rewardTrackText, Fill(unlockRewardText, key));
  Show(rewardTrackText, true);
}

std::string RaceHud::FormatThousands(int value) {
  // Widened before the sign is dropped, since the lowest int has no positive counterpart in an
  // int.
  long long v = value;
  std::string digits = std::to_string(v < 0 ? -v : v);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits is left: in "1500" that is at i = 1,
    // with three to go. Testing i keeps "100000" from starting with a comma.
    if (i && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return v < 0 ? "-" + out : out;
}

void RaceHud::RefreshBestTime() {
  if (!bestTimeText) return;
  // The record is stored as finished text under a key made from the scene's name, so it is shown
  // without formatting it as a time again.
  std::string key = racekeys::BestTime(Engine::Current()->activeScene().name);
  bestTimeText->setText(Fill(bestTimeFormat, Prefs::ReadString(key).value_or(noTimeText)));
}

// The time beside the words makes the message read as this track's best lap, not as a place
// in the race.
void RaceHud::ShowNewBestTime(float lapTime) {
  if (newBestTimeText.empty()) return;
  RaceController* race = RaceController::instance;
  // Only the race controller can format a time, so without one the message is the words alone.
  std::string time = race ? Fill(newBestLapFormat, race->FormatRaceTime(lapTime)) : "";
  ShowRaceMessage(newBestTimeText + time, 2, Color::White());
}
void RaceHud::ShowCheckpointTime(float seconds) {
  ShowRaceMessage(Fill(checkpointTimeFormat, Rounded(seconds)), 1.5f, Color::White());
}
void RaceHud::ShowTrapSpeed(float kmh) {
  // Read once, so that the format and the number use the same unit.
  SpeedUnit unit = CurrentSpeedUnit();
  ShowRaceMessage(Fill(InSpeedUnit(trapSpeedFormat, unit), Rounded(SpeedFromKmh(kmh, unit))), 1.5f,
                  Color::White());
}

std::string RaceHud::MedalText(float points) const {
  // Ranks count from 1 and the names from 0. With three names, rank 4 gives index 3, which is past
  // the end and so gets noMedalText; a rank of 0 would wrap to a huge index and end there too.
  size_t medal = static_cast<size_t>(StandingsBoard::MedalRank(points) - 1);
  return medal < medalNames.size() ? medalNames[medal] : noMedalText;
}

Routine RaceHud::ScreenFadeOut(float speed) { return Fade(1, 0, speed); }
Routine RaceHud::ScreenFadeIn(float speed) { return Fade(0, 1, speed); }

// Moves the cover's alpha a step per frame until it reaches `to`; at speed 2 the full range takes
// half a second. Without a cover it ends at once.
Routine RaceHud::Fade(float from, float to, float speed) {
  if (!fadeImage) co_return;
  fadeImage->gameObject()->SetActive(true);
  // A speed of zero or less would never reach the end and would keep the loop going for good, so
  // it counts as 1.
  float step = speed > 0 ? speed : 1.f;
  for (float a = from;; a += (to > from ? 1 : -1) * step * Time::unscaledDeltaTime()) {
    bool done = to > from ? a >= to : a <= to;
    // The last step usually overshoots, so the end value is written exactly. The first pass writes
    // `from` before any wait, so the fade starts from its full value.
    fadeImage->color.a = done ? to : a;
    if (done) break;
    co_await NextFrame{};
  }
  // A clear cover is taken away, so it neither draws nor catches the pointer.
  if (to <= 0) fadeImage->gameObject()->SetActive(false);
}

void RaceHud::StartCountdown() {
  RaceController* race = RaceController::instance;
  // Once the race has left the grid the control does nothing, and the stored preference is left
  // untouched as well.
  if (!race || race->raceState() != RaceState::StartingGrid) return;
  Prefs::SetInt(racekeys::AIiskinematic, 1);
  race->BeginCountdown(startCountdownDelay);
}

void RaceHud::PauseResume() {
  if (RaceController::instance) RaceController::instance->RequestPause();
}

void RaceHud::ResumeIfPaused() {
  RaceController* race = RaceController::instance;
  // RequestPause works both ways, so it is sent only when the race is paused; sent to a running
  // race it would pause it.
  if (race && race->raceState() == RaceState::Paused) race->RequestPause();
  // A knocked-out or finished race can not be resumed through the race; scenes change at
  // normal speed all the same.
  Time::setTimeScale(1);
}

void RaceHud::Restart() {
  ResumeIfPaused();
  SceneManager::LoadScene(Engine::Current()->activeScene().name);
}

void RaceHud::Exit() {
  ResumeIfPaused();
  // Any pause has been lifted by now, so a race that stays for want of an exit scene goes on
  // running.
  if (exitScene.empty()) {
    Log::Warning("RaceHud: no exit scene set; staying in the race");
    return;
  }
  SceneManager::LoadScene(exitScene);
}

RacerStats* RaceHud::Player() {
  // Searched again on each call until found, so a player created after this HUD started is still
  // picked up.
  if (!player_)
    if (GameObject* p = GameObject::FindWithTag("Player")) player_ = p->GetComponent<RacerStats>();
  return player_.get();
}

void RaceHud::Update() {
  // Must run before ShowReadouts, which reads the player's rank and board_, both brought up to
  // date by Ranking.
  ShowStandings();
  ShowReadouts();
  // Racers behind the player cross the line while the results show; their times fill in.
  if (RaceController::instance && RaceController::instance->raceState() == RaceState::Complete)
    ShowResults();
}

std::vector<RacerStats*> RaceHud::Ranking() {
  // The board is looked for until one turns up. Without it the order is that of `standings`, less
  // the racers that are gone, and no ranks are updated here.
  if (!board_) board_ = Engine::Current()->FindObjectOfType<StandingsBoard>();
  if (board_) return board_->Ranked();
  std::vector<RacerStats*> order;
  for (auto& s : standings)
    if (s) order.push_back(s.get());
  return order;
}

void RaceHud::ShowStandings() {
  // Ranking also gives every racer its current position, which the read-outs show.
  std::vector<RacerStats*> order = Ranking();
  // Tested only after ranking, because the position read-out needs fresh ranks even in a HUD
  // without a standings list.
  if (!standingsText) return;
  std::string lines;
  for (size_t i = 0; i < order.size(); ++i) {
    if (i) lines += "\n";
    lines += std::to_string(i + 1) + "  " + order[i]->racerName;
  }
  standingsText->setText(lines);
}

void RaceHud::ShowReadouts() {
  RaceController* race = RaceController::instance;
  RacerStats* me = Player();
  if (!race || !me) return;
  const RaceRules& rules = race->raceRules();
  int total = race->raceConfig().totalLaps;
  // `laps` counts the laps done, so the current one is a lap further; the floor of 1 covers a
  // count below zero.
  int lap = std::max(1, me->laps + 1);
  // Where the total is shown the lap is capped at it: after three of three laps the count gives 4,
  // and the read-out stays at "3/3".
  if (!rules.lapOfTotal)
    SetLive(lapText, Fill(lapFormat, std::to_string(lap)));
  else
    SetLive(lapText,
            Fill(lapFormat, std::to_string(std::min(lap, total)) + "/" + std::to_string(total)));
  // With six racers on the board and racersRacing at 4, a player in the race at rank 3 reads
  // "3/4", and one knocked out at rank 5 reads "5/6". Without a board the field counts as one.
  if (positionText) {
    // Out of the race, the player's place is where it went out, among the whole field.
    int racers =
        board_ ? (me->knockedOut ? static_cast<int>(board_->racers.size()) : board_->racersRacing)
               : 1;
    SetLive(positionText,
            Fill(positionFormat, std::to_string(me->rank) + "/" + std::to_string(racers)));
  }
  SetLive(lapTimeText, Fill(lapTimeFormat, race->FormatRaceTime(me->lapTime)));
  SetLive(timerText, Fill(timeLeftFormat, race->FormatRaceTime(me->raceTimer)));
  // A best lap of zero or less means none has been set yet.
  SetLive(bestLapText,
          Fill(bestLapFormat,
               me->bestLapTime > 0 ? race->FormatRaceTime(me->bestLapTime) : noTimeText));
  if (rules.showsEliminationClock)
    SetLive(eliminationText,
            Fill(eliminationFormat, race->FormatRaceTime(race->raceEliminationCounter())));
  if (rules.score == RaceRules::Score::DriftPoints) {
    // Banked points and the slide still going on are rounded down separately: 1200.9 and 350.2
    // read "1200  +350" with an empty driftFormat and the default gain format. A racer without a
    // DriftScorer shows the banked part alone.
    std::string s = Fill(driftFormat, Number(me->driftPoints));
    if (auto* scorer = me->gameObject()->GetComponent<DriftScorer>(); scorer && scorer->drifting())
      s += Fill(driftGainFormat, Number(scorer->currentPoints()));
    SetLive(scoreText, s);
  } else if (rules.score == RaceRules::Score::SpeedTrapTotal) {
    // The total is kept in km/h and converted only for display, so a changed unit shows at the
    // next refresh.
    SpeedUnit unit = CurrentSpeedUnit();
    SetLive(scoreText, Fill(InSpeedUnit(speedTrapFormat, unit),
                            Number(SpeedFromKmh(me->speedTrapTotal, unit))));
  }
}

std::vector<RacerStats*> RaceHud::ResultsOrder() {
  std::vector<RacerStats*> order = Ranking();
  // Collected apart and sorted by rank: racers that went out at 6 and then 5 are listed 5, 6.
  // Equal ranks keep the order in which they were found.
  std::vector<RacerStats*> out;
  for (RacerStats* r : RacerStats::FindAll())
    if (r->knockedOut) out.push_back(r);
  // A knocked-out racer keeps the place it went out at, so the last to go ranks highest.
  std::stable_sort(out.begin(), out.end(),
                   [](const RacerStats* a, const RacerStats* b) { return a->rank < b->rank; });
  // Appending keeps index + 1 equal to the place: behind four ranked racers, those out at 5 and 6
  // land at indexes 4 and 5.
  order.insert(order.end(), out.begin(), out.end());
  return order;
}

// Uses the race controller without testing it, so call it only while there is one; ShowResults
// checks first. The score cases come before the knocked-out one, so in a score race a racer who is
// out still shows its score.
std::string RaceHud::ResultOf(const RacerStats& r, const RacerStats* winner) const {
  RaceController* race = RaceController::instance;
  const RaceRules& rules = race->raceRules();
  if (rules.showsScore && rules.score == RaceRules::Score::DriftPoints)
    return Fill(resultsPointsFormat, Number(r.driftPoints));
  if (rules.showsScore && rules.score == RaceRules::Score::SpeedTrapTotal)
    return Fill(InSpeedUnit(resultsSpeedFormat, CurrentSpeedUnit()),
                Number(SpeedFromKmh(r.speedTrapTotal, CurrentSpeedUnit())));
  if (r.knockedOut) return resultsOutText;
  // Only a racer that crossed the line has a race time; one whose race was ended for it (the
  // replay switches every input off) is still on the road.
  if (!r.finished || r.finishOrder <= 0) return noTimeText;
  // Without a winner there is nothing to measure a gap from, so a finisher gets its full time.
  if (!winner || &r == winner) return Fill(resultsTimeFormat, race->FormatRaceTime(r.raceTime));
  // With the winner at 92.5 seconds, a racer at 95 shows a gap of 2.5. The floor keeps a racer
  // whose time is below the winner's from showing a negative gap.
  return Fill(resultsGapFormat, race->FormatRaceTime(std::max(0.f, r.raceTime - winner->raceTime)));
}

std::string RaceHud::PrizeText(const RacePrize& prize) const {
  if (prize.empty()) return noPrizeText;
  std::string text = prize.currency > 0 ? Fill(resultsPrizeFormat, FormatThousands(prize.currency))
                                        : std::string();
  // The separator goes in only when something stands before it, so a prize without currency does
  // not begin with " + ".
  for (const std::string& unlock : prize.unlocks) text += (text.empty() ? "" : " + ") + unlock;
  return text;
}

// Runs on every Update of a completed race, so it rewrites each row from the current stats and
// keeps nothing from one call to the next.
void RaceHud::ShowResults() {
  RaceController* race = RaceController::instance;
  if (resultsRows.empty() || !race) return;
  std::vector<RacerStats*> order = ResultsOrder();
  const RaceRules& rules = race->raceRules();
  bool medals = rules.finishRank == RaceRules::FinishRank::Medal;
  const RacerStats* winner = nullptr;
  // The first in the order counts as winner only after crossing the line; until then ResultOf
  // measures no gaps.
  if (!order.empty() && order.front()->finished && order.front()->finishOrder > 0)
    winner = order.front();
  std::vector<size_t> shown;  // index into order, per row
  for (size_t i = 0; i < order.size() && i < resultsRows.size(); ++i) shown.push_back(i);
  auto mine = std::find_if(order.begin(), order.end(),
                           [](const RacerStats* r) { return r->CompareTag("Player"); });
  // With 8 racers, 6 rows and the player at index 7, the rows show indexes 0 to 4 and then 7. A
  // player past the last row means every row is taken, and there is at least one, so back() is
  // valid.
  if (mine != order.end() && static_cast<size_t>(mine - order.begin()) >= resultsRows.size())
    shown.back() = static_cast<size_t>(mine - order.begin());
  for (size_t row = 0; row < resultsRows.size(); ++row) {
    ResultsRow& out = resultsRows[row];
    GameObject* host = out.backing ? out.backing->gameObject() : nullptr;
    if (row >= shown.size()) {
      if (host && host->activeSelf()) host->SetActive(false);
      continue;
    }
    if (host && !host->activeSelf()) host->SetActive(true);
    RacerStats& r = *order[shown[row]];
    // Taken from the index in the order, not from the row, so a player moved up into the last row
    // still shows its true place, such as 8 in row 6.
    int place = static_cast<int>(shown[row]) + 1;
    // A race that pays by medal, not by place, says the medal and pays for it.
    if (medals) place = StandingsBoard::MedalRank(r.driftPoints);
    Set(out.place, medals ? MedalText(r.driftPoints) : std::to_string(place));
    Set(out.name, r.racerName);
    // In a medal race `place` now holds the medal's rank, which is what PrizeOf expects there.
    Set(out.prize, PrizeText(race->PrizeOf(r, place)));
    Set(out.result, ResultOf(r, winner));
    if (out.backing)
      out.backing->color = r.CompareTag("Player") ? resultsPlayerRowColor : resultsRowColor;
  }
}

void ResultsRow::Reflect(Reflector& r) {
  r.Field("backing", backing);
  r.Field("place", place);
  r.Field("name", name);
  r.Field("result", result);
  r.Field("prize", prize);
}

// Lists the settings and widget links. The cached player, the board and the message serial are
// left out, as they are found or counted afresh while running.
void RaceHud::Reflect(Reflector& r) {
  r.Field("countdownText", countdownText);
  r.Field("standingsText", standingsText);
  r.Field("standings", standings);
  r.Field("racePanel", racePanel);
  r.Field("finishedText", finishedText);
  r.Field("startingGridPanel", startingGridPanel);
  r.Field("racingPanel", racingPanel);
  r.Field("pausedPanel", pausedPanel);
  r.Field("knockedOutPanel", knockedOutPanel);
  r.Field("completePanel", completePanel);
  r.Field("replayPanel", replayPanel);
  r.Field("messageText", messageText);
  r.Field("lapText", lapText);
  r.Field("positionText", positionText);
  r.Field("lapTimeText", lapTimeText);
  r.Field("timerText", timerText);
  r.Field("bestLapText", bestLapText);
  r.Field("bestTimeText", bestTimeText);
  r.Field("eliminationText", eliminationText);
  r.Field("scoreText", scoreText);
  r.Field("failTitleText", failTitleText);
  r.Field("failReasonText", failReasonText);
  r.Field("resultsRows", resultsRows);
  r.Field("resultsRowColor", resultsRowColor);
  r.Field("resultsPlayerRowColor", resultsPlayerRowColor);
  r.Field("rewardCurrencyText", rewardCurrencyText);
  r.Field("rewardVehicleText", rewardVehicleText);
  r.Field("rewardTrackText", rewardTrackText);
  r.Field("fadeImage", fadeImage);
  r.Field("startCountdownDelay", startCountdownDelay);
  r.Field("exitScene", exitScene);
  r.Field("currencyRewardText", currencyRewardText);
  r.Field("unlockRewardText", unlockRewardText);
  r.Field("lapFormat", lapFormat);
  r.Field("positionFormat", positionFormat);
  r.Field("lapTimeFormat", lapTimeFormat);
  r.Field("timeLeftFormat", timeLeftFormat);
  r.Field("bestLapFormat", bestLapFormat);
  r.Field("bestTimeFormat", bestTimeFormat);
  r.Field("eliminationFormat", eliminationFormat);
  r.Field("driftFormat", driftFormat);
  r.Field("driftGainFormat", driftGainFormat);
  r.Field("speedTrapFormat", speedTrapFormat);
  r.Field("noTimeText", noTimeText);
  r.Field("newBestTimeText", newBestTimeText);
  r.Field("newBestLapFormat", newBestLapFormat);
  r.Field("checkpointTimeFormat", checkpointTimeFormat);
  r.Field("trapSpeedFormat", trapSpeedFormat);
  r.Field("resultsPointsFormat", resultsPointsFormat);
  r.Field("resultsSpeedFormat", resultsSpeedFormat);
  r.Field("resultsTimeFormat", resultsTimeFormat);
  r.Field("resultsGapFormat", resultsGapFormat);
  r.Field("resultsOutText", resultsOutText);
  r.Field("resultsPrizeFormat", resultsPrizeFormat);
  r.Field("noPrizeText", noPrizeText);
  r.Field("medalNames", medalNames);
  r.Field("noMedalText", noMedalText);
  r.Method("RefreshStandings", &RaceHud::RefreshStandings);
  r.Method("StartCountdown", &RaceHud::StartCountdown);
  r.Method("PauseResume", &RaceHud::PauseResume);
  r.Method("Restart", &RaceHud::Restart);
  r.Method("Exit", &RaceHud::Exit);
  // The wrapper is registered because ScreenFadeOut only returns a routine, which does not fade
  // until it is started.
  r.Method("StartScreenFadeOut", &RaceHud::StartScreenFadeOut);
}

}  // namespace gl
