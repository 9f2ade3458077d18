#include "platform/racekit/RaceHud.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/racekit/StandingsBoard.h"

namespace gl {

void RaceHud::SetCountdownText(const std::string& text) {
  if (countdownText) countdownText->setText(text);
}

void RaceHud::SetFinishedText(const std::string& text) {
  if (finishedText) finishedText->setText(text);
}

void RaceHud::HideRacePanelChildren() {
  if (!racePanel) return;
  for (auto& ch : racePanel->children()) ch->SetActive(false);
}

void RaceHud::UpdatePanels(RaceState state) {
  const Ref<GameObject>* panels[] = {&startingGridPanel, &racingPanel, &pausedPanel, &completePanel,
                                     &knockedOutPanel};
  RaceState of[] = {RaceState::StartingGrid, RaceState::Racing, RaceState::Paused,
                    RaceState::Complete, RaceState::KnockedOut};
  // Hide first, so no two panels are ever shown together.
  for (int i = 0; i < 5; ++i)
    if (*panels[i] && of[i] != state) (*panels[i])->SetActive(false);
  for (int i = 0; i < 5; ++i)
    if (*panels[i] && of[i] == state) (*panels[i])->SetActive(true);
}

void RaceHud::RefreshStandings() {
  standings.clear();
  for (RacerStats* s : Engine::Current()->FindObjectsOfType<RacerStats>())
    standings.emplace_back(s);
  ShowStandings();
}

void RaceHud::Update() { ShowStandings(); }

void RaceHud::ShowStandings() {
  if (!standingsText) return;
  std::vector<RacerStats*> order;
  if (auto* board = Engine::Current()->FindObjectOfType<StandingsBoard>()) {
    order = board->Ranked();
  } else {
    for (auto& s : standings)
      if (s) order.push_back(s.get());
  }
  std::string lines;
  for (size_t i = 0; i < order.size(); ++i) {
    if (i) lines += "\n";
    lines += std::to_string(i + 1) + "  " + order[i]->racerName;
  }
  standingsText->setText(lines);
}

void RaceHud::ShowRaceMessage(const std::string& text, float duration, Color color) {
  if (!messageText) return;
  messageText->color = color;
  messageText->setText(text);
  StartCoroutine(ClearMessageAfter(duration, ++messageSerial_));
}

Routine RaceHud::ClearMessageAfter(float seconds, int serial) {
  co_await WaitForSeconds{seconds};
  if (serial == messageSerial_ && messageText) messageText->setText("");
}

void RaceHud::ShowFailPanel(const std::string& title, const std::string& reason) {
  if (failTitleText) failTitleText->setText(title);
  if (failReasonText) failReasonText->setText(reason);
  if (knockedOutPanel) knockedOutPanel->SetActive(true);
}

void RaceHud::ShowRewardCurrency(int amount) {
  if (rewardCurrencyText) rewardCurrencyText->setText("You won : " + FormatThousands(amount) + " Cr");
}
void RaceHud::ShowRewardVehicle(const std::string& key) {
  if (rewardVehicleText) rewardVehicleText->setText("You Unlocked : " + key);
}
void RaceHud::ShowRewardTrack(const std::string& key) {
  if (rewardTrackText) rewardTrackText->setText("You Unlocked : " + key);
}

std::string RaceHud::FormatThousands(int value) {
  std::string digits = std::to_string(value < 0 ? -(long long)value : (long long)value);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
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
  r.Field("messageText", messageText);
  r.Field("failTitleText", failTitleText);
  r.Field("failReasonText", failReasonText);
  r.Field("rewardCurrencyText", rewardCurrencyText);
  r.Field("rewardVehicleText", rewardVehicleText);
  r.Field("rewardTrackText", rewardTrackText);
  r.Method("RefreshStandings", &RaceHud::RefreshStandings);
}

}  // namespace gl
