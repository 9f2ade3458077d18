// Taking racers out of the race (elimination clock, lap knockouts, time-outs) and paying the
// player for a finish.
#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Time.h"
#include "platform/racekit/AiDriver.h"
#include "platform/racekit/RaceHud.h"
#include "platform/racekit/ReplayRecorder.h"
#include "platform/racekit/StandingsBoard.h"
#include "progress/Wallet.h"
#include "race/RaceManager.h"

namespace {
struct OutTexts {
  const char* title;
  const char* reason;
  // Starts with a space because it is appended straight to the racer's name, as in "Petra
  // eliminated."
  const char* suffix;
};

// Racers go out by the race's knockout; in a race without one, only a clock runs out.
OutTexts TextsFor(gl::RaceRules::Knockout knockout) {
  switch (knockout) {
    case gl::RaceRules::Knockout::LastOnTimer:
      return {"ELIMINATED", "You were eliminated from the race.", " eliminated."};
    case gl::RaceRules::Knockout::LastAtLapEnd:
      return {"KNOCKED OUT", "You were knocked out of the race.", " knocked out."};
    case gl::RaceRules::Knockout::None:
      break;
  }
  return {"TIMED OUT", "You ran out of time.", " timed out."};
}

template <class T>
T* Find() {
  return gl::Engine::Current()->FindObjectOfType<T>();
}
}  // namespace

// Expects one call per frame, since it takes that frame's delta off the counter. When the counter
// reaches zero it starts the next round, knocks out the last place and then checks whether the
// player is the only one left.
void RaceManager::CalculateEliminationTime() {
  if (!raceStarted || _raceState == RaceState::Complete) return;
  eliminationCounter -= gl::Time::deltaTime();
  if (eliminationCounter > 0) return;
  eliminationCounter = eliminationTime;
  auto* board = Find<gl::StandingsBoard>();
  // With fewer than two still racing nobody is taken out, so the clock cannot remove the last
  // racer. GetLastPlace may return null, which KnockoutRacer ignores.
  if (board && board->racersRacing >= 2) KnockoutRacer(GetLastPlace());
  AllOpponentsEliminated();
}

gl::RacerStats* RaceManager::GetLastPlace() {
  auto* board = Find<gl::StandingsBoard>();
  if (!board) return nullptr;
  // The ranking is best first; the last racer in it still racing is the one to go.
  std::vector<gl::RacerStats*> ranked = board->Ranked();
  // The ranking can hold racers who are already out, so the search runs from the back: with A, B,
  // C ranked and C out, it returns B.
  for (auto it = ranked.rbegin(); it != ranked.rend(); ++it)
    if ((*it)->racing()) return *it;
  return nullptr;
}

void RaceManager::KnockoutRacer(gl::RacerStats* racer) {
  if (!racer || racer->knockedOut) return;
  // The racer goes out last of those still in: that place, out of the whole field, is where it
  // ends, and what its position read-out and the results say from now on.
  if (auto* board = Find<gl::StandingsBoard>(); board && board->racersRacing > 0)
    racer->rank = board->racersRacing;
  racer->knockedOut = true;
  OutTexts texts = TextsFor(raceRules().knockout);
  auto* hud = Find<gl::RaceHud>();
  gl::GameObject* car = racer->gameObject();
  if (car->CompareTag("Player")) {
    SwitchRaceState(RaceState::KnockedOut);
    // The car drives on by itself. PlayerInput stays on: it leaves the wheel to an enabled
    // AiDriver, and its pause key must still work while the player is out.
    gl::AiDriver* ai = car->GetComponent<gl::AiDriver>();
    if (!ai) ai = car->AddComponent<gl::AiDriver>();
    ai->setEnabled(true);
    if (hud) hud->ShowFailPanel(texts.title, texts.reason);
    if (auto* replay = Find<gl::ReplayRecorder>()) replay->StopRecording();
  }
  if (showRaceInfoMessages && hud)
    hud->ShowRaceMessage(racer->racerName + texts.suffix, 2, gl::Color::White());
  ChangeLayer(car, "IgnoreCollision");
  if (auto* board = Find<gl::StandingsBoard>()) board->RefreshRacerCount();
}

void RaceManager::RacerKnockedOut(gl::RacerStats& racer, const std::string&) {
  KnockoutRacer(&racer);
}

// Drops destroyed and knocked-out racers from the list for good, then finishes the race for the
// player if nobody else remains in it.
void RaceManager::AllOpponentsEliminated() {
  std::erase_if(eliminationList,
                [](const gl::Ref<gl::RacerStats>& r) { return !r || r->knockedOut; });
  // The size test comes first because front() on an empty list is undefined. If the one left is an
  // opponent, nothing happens.
  if (eliminationList.size() == 1 && eliminationList.front()->CompareTag("Player"))
    eliminationList.front()->FinishRace();
}

void RaceManager::CalculateRaceRewards(int pos) {
  if (pos < 1 || static_cast<int>(raceRewards.size()) < pos) return;
  const RaceRewards& reward = raceRewards[static_cast<size_t>(pos - 1)];
  auto* hud = Find<gl::RaceHud>();
  if (reward.currency > 0) {
    Wallet::Add(reward.currency);
    playerPrize_.currency = reward.currency;
    if (hud) hud->ShowRewardCurrency(reward.currency);
    gl::Log::Info("Reward Currency : " + std::to_string(reward.currency));
  }
  if (!reward.vehicleUnlock.empty() && !gl::Prefs::HasKey(reward.vehicleUnlock)) {
    Wallet::Unlock(reward.vehicleUnlock);
    playerPrize_.unlocks.push_back(reward.vehicleUnlock);
    if (hud) hud->ShowRewardVehicle(reward.vehicleUnlock);
    gl::Log::Info("Reward Vehicle : " + reward.vehicleUnlock);
  }
  if (!reward.trackUnlock.empty() && !gl::Prefs::HasKey(reward.trackUnlock)) {
    Wallet::Unlock(reward.trackUnlock);
    playerPrize_.unlocks.push_back(reward.trackUnlock);
    if (hud) hud->ShowRewardTrack(reward.trackUnlock);
    gl::Log::Info("Reward Track : " + reward.trackUnlock);
  }
}

// The results table's prize column. The player's row says what the finish paid; an opponent's
// says the money its place is worth, as opponents unlock nothing; a racer out of the race, or a
// place past the reward list, earns nothing.
gl::RacePrize RaceManager::PrizeOf(const gl::RacerStats& racer, int place) const {
  if (racer.CompareTag("Player")) return playerPrize_;
  if (racer.knockedOut || place < 1 || static_cast<int>(raceRewards.size()) < place) return {};
  return {raceRewards[static_cast<size_t>(place - 1)].currency, {}};
}
