#include "platform/racekit/RaceHud.h"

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
#include "platform/racekit/StandingsBoard.h"

namespace gl {
namespace {
// The game's text with the value in place of its "{}"; no text gives the bare value.
std::string Fill(const std::string& format, const std::string& value) {
  size_t at = format.find("{}");
  if (at == std::string::npos) return format.empty() ? value : format;
  return format.substr(0, at) + value + format.substr(at + 2);
}
void Set(const Ref<Text>& t, const std::string& s) {
  if (t) t->setText(s);
}
// Read-outs that are hidden are not kept up to date.
void SetLive(const Ref<Text>& t, const std::string& s) {
  if (t && t->gameObject()->activeInHierarchy()) t->setText(s);
}
void Show(const Ref<Text>& t, bool on) {
  if (t && t->gameObject()->activeSelf() != on) t->gameObject()->SetActive(on);
}
std::string Number(float v) {
  char buf[32];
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
  Show(messageText, true);
  Set(messageText, "");
}

void RaceHud::SetCountdownText(const std::string& text) { Set(countdownText, text); }

void RaceHud::SetFinishedText(const std::string& text) { Set(finishedText, text); }

void RaceHud::HideRacePanelChildren() {
  if (!racePanel) return;
  for (auto& ch : racePanel->children()) ch->SetActive(false);
}

void RaceHud::UpdatePanels(RaceState state) {
  if (state == RaceState::Complete) ShowResults();
  const Ref<GameObject>* panels[] = {&startingGridPanel, &racingPanel,     &pausedPanel,
                                     &completePanel,     &knockedOutPanel, &replayPanel};
  RaceState of[] = {RaceState::StartingGrid, RaceState::Racing,     RaceState::Paused,
                    RaceState::Complete,     RaceState::KnockedOut, RaceState::Replay};
  // Hide first, so no two panels are ever shown together.
  for (int i = 0; i < 6; ++i)
    if (*panels[i] && of[i] != state) (*panels[i])->SetActive(false);
  for (int i = 0; i < 6; ++i)
    if (*panels[i] && of[i] == state) (*panels[i])->SetActive(true);
}

void RaceHud::RefreshStandings() {
  standings.clear();
  for (RacerStats* s : Engine::Current()->FindObjectsOfType<RacerStats>())
    standings.emplace_back(s);
  ShowStandings();
}

void RaceHud::ShowRaceMessage(const std::string& text, float duration, Color color) {
  if (!messageText) return;
  messageText->color = color;
  messageText->setText(text);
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

void RaceHud::ShowFailPanel(const std::string& title, const std::string& reason) {
  SetFailInfo(title, reason);
  if (knockedOutPanel) knockedOutPanel->SetActive(true);
}

void RaceHud::ShowRewardCurrency(int amount) {
  Set(rewardCurrencyText, Fill(currencyRewardText, FormatThousands(amount)));
}
void RaceHud::ShowRewardVehicle(const std::string& key) {
  Set(rewardVehicleText, Fill(unlockRewardText, key));
}
void RaceHud::ShowRewardTrack(const std::string& key) {
  Set(rewardTrackText, Fill(unlockRewardText, key));
}

std::string RaceHud::FormatThousands(int value) {
  long long v = value;
  std::string digits = std::to_string(v < 0 ? -v : v);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return v < 0 ? "-" + out : out;
}

void RaceHud::RefreshBestTime() {
  if (!bestTimeText) return;
  std::string key = racekeys::BestTime(Engine::Current()->activeScene().name);
  bestTimeText->setText(Fill(bestTimeFormat, Prefs::ReadString(key).value_or(noTimeText)));
}

void RaceHud::ShowNewBestTime() {
  if (!newBestTimeText.empty()) ShowRaceMessage(newBestTimeText, 2, Color::White());
}
void RaceHud::ShowCheckpointTime(float seconds) {
  ShowRaceMessage(Fill(checkpointTimeFormat, Rounded(seconds)), 1.5f, Color::White());
}
void RaceHud::ShowTrapSpeed(float kmh) {
  ShowRaceMessage(Fill(trapSpeedFormat, Rounded(kmh)), 1.5f, Color::White());
}

std::string RaceHud::MedalText(float points) const {
  size_t medal = static_cast<size_t>(StandingsBoard::MedalRank(points) - 1);
  return medal < medalNames.size() ? medalNames[medal] : noMedalText;
}

Routine RaceHud::ScreenFadeOut(float speed) { return Fade(1, 0, speed); }
Routine RaceHud::ScreenFadeIn(float speed) { return Fade(0, 1, speed); }

Routine RaceHud::Fade(float from, float to, float speed) {
  if (!fadeImage) co_return;
  fadeImage->gameObject()->SetActive(true);
  float step = speed > 0 ? speed : 1.f;
  for (float a = from;; a += (to > from ? 1 : -1) * step * Time::unscaledDeltaTime()) {
    bool done = to > from ? a >= to : a <= to;
    fadeImage->color.a = done ? to : a;
    if (done) break;
    co_await NextFrame{};
  }
  // A clear cover is taken away, so it neither draws nor catches the pointer.
  if (to <= 0) fadeImage->gameObject()->SetActive(false);
}

void RaceHud::StartCountdown() {
  RaceController* race = RaceController::instance;
  if (!race || race->raceState() != RaceState::StartingGrid) return;
  Prefs::SetInt(racekeys::AIiskinematic, 1);
  race->BeginCountdown(startCountdownDelay);
}

void RaceHud::PauseResume() {
  if (RaceController::instance) RaceController::instance->RequestPause();
}

void RaceHud::ResumeIfPaused() {
  RaceController* race = RaceController::instance;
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
  if (exitScene.empty()) {
    Log::Warning("RaceHud: no exit scene set; staying in the race");
    return;
  }
  SceneManager::LoadScene(exitScene);
}

RacerStats* RaceHud::Player() {
  if (!player_)
    if (GameObject* p = GameObject::FindWithTag("Player")) player_ = p->GetComponent<RacerStats>();
  return player_.get();
}

void RaceHud::Update() {
  ShowStandings();
  ShowReadouts();
}

std::vector<RacerStats*> RaceHud::Ranking() {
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
  int lap = std::max(1, me->laps + 1);
  if (!rules.lapOfTotal)
    SetLive(lapText, Fill(lapFormat, std::to_string(lap)));
  else
    SetLive(lapText,
            Fill(lapFormat, std::to_string(std::min(lap, total)) + "/" + std::to_string(total)));
  if (positionText) {
    int racers = board_ ? board_->racersRacing : 1;
    SetLive(positionText,
            Fill(positionFormat, std::to_string(me->rank) + "/" + std::to_string(racers)));
  }
  SetLive(lapTimeText, Fill(lapTimeFormat, race->FormatRaceTime(me->lapTime)));
  SetLive(timerText, Fill(timeLeftFormat, race->FormatRaceTime(me->raceTimer)));
  SetLive(bestLapText,
          Fill(bestLapFormat,
               me->bestLapTime > 0 ? race->FormatRaceTime(me->bestLapTime) : noTimeText));
  if (rules.showsEliminationClock)
    SetLive(eliminationText,
            Fill(eliminationFormat, race->FormatRaceTime(race->raceEliminationCounter())));
  if (rules.score == RaceRules::Score::DriftPoints) {
    std::string s = Fill(driftFormat, Number(me->driftPoints));
    if (auto* scorer = me->gameObject()->GetComponent<DriftScorer>(); scorer && scorer->drifting())
      s += Fill(driftGainFormat, Number(scorer->currentPoints()));
    SetLive(scoreText, s);
  } else if (rules.score == RaceRules::Score::SpeedTrapTotal) {
    SetLive(scoreText, Fill(speedTrapFormat, Number(me->speedTrapTotal)));
  }
}

void RaceHud::ShowResults() {
  RaceController* race = RaceController::instance;
  if (!resultsText || !race) return;
  std::vector<RacerStats*> order = Ranking();
  const RaceRules& rules = race->raceRules();
  bool medals = rules.finishRank == RaceRules::FinishRank::Medal;
  std::string lines;
  for (size_t i = 0; i < order.size(); ++i) {
    RacerStats* r = order[i];
    if (i) lines += "\n";
    // A race that pays by medal, not by place, says the medal.
    std::string place = medals ? MedalText(r->driftPoints) : std::to_string(i + 1);
    lines += place + "  " + r->racerName + "  ";
    if (rules.showsScore && rules.score == RaceRules::Score::DriftPoints) {
      lines += Fill(resultsPointsFormat, Number(r->driftPoints));
    } else if (rules.showsScore && rules.score == RaceRules::Score::SpeedTrapTotal) {
      lines += Fill(resultsSpeedFormat, Number(r->speedTrapTotal));
    } else {
      // The table is in finishing order; a bare time beside it reads as a race time.
      lines += Fill(resultsBestLapFormat,
                    r->bestLapTime > 0 ? race->FormatRaceTime(r->bestLapTime) : noTimeText);
    }
  }
  resultsText->setText(lines);
}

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
  r.Field("resultsText", resultsText);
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
  r.Field("checkpointTimeFormat", checkpointTimeFormat);
  r.Field("trapSpeedFormat", trapSpeedFormat);
  r.Field("resultsPointsFormat", resultsPointsFormat);
  r.Field("resultsSpeedFormat", resultsSpeedFormat);
  r.Field("resultsBestLapFormat", resultsBestLapFormat);
  r.Field("medalNames", medalNames);
  r.Field("noMedalText", noMedalText);
  r.Method("RefreshStandings", &RaceHud::RefreshStandings);
  r.Method("StartCountdown", &RaceHud::StartCountdown);
  r.Method("PauseResume", &RaceHud::PauseResume);
  r.Method("Restart", &RaceHud::Restart);
  r.Method("Exit", &RaceHud::Exit);
  r.Method("StartScreenFadeOut", &RaceHud::StartScreenFadeOut);
}

}  // namespace gl
