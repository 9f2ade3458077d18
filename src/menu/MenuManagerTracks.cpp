// The track panel: browsing tracks, the race settings of the current track, and the hand-over
// to the race scene.
#include <algorithm>

#include "menu/MenuManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/SaturatingMath.h"
#include "progress/PrefKeys.h"
#include "shell/shared/LoadingFillAmount.h"

namespace {
template <class E>
std::string EnumName(E e) {
  int i = static_cast<int>(e);
  return i >= 0 && i < gl::EnumInfo<E>::count ? gl::EnumInfo<E>::names[i] : std::to_string(i);
}
}  // namespace

void MenuManager::CycleTracks() { UpdateUI(); }

// A line per place the race's field can finish in, as the race type sets the field (a medal race
// by its medals), each with what the race would pay for it: its currency, and what it unlocks
// that the player does not own yet, since an unlock is never given twice. A place past the
// track's rewards shows that it pays nothing.
void MenuManager::ShowTrackPrizes(const MenuTrack& track) {
  const gl::RaceRules& rules = gl::RaceRules::Of(static_cast<int>(track.raceType));
  bool medals = rules.finishRank == gl::RaceRules::FinishRank::Medal;
  int field = track.aiCount + 1;
  if (rules.racers == gl::RaceRules::Racers::One) field = 1;
  if (rules.racers == gl::RaceRules::Racers::AtLeastTwo) field = std::max(field, 2);
  const std::vector<std::string>& names = medals ? prizeMedalNames : prizePlaceNames;
  size_t places = medals ? names.size() : std::min(names.size(), static_cast<size_t>(field));
  for (size_t i = 0; i < std::max(trackPrizePlaces.size(), trackPrizes.size()); ++i) {
    std::string place = i < places ? names[i] : "", prize;
    if (i < places && i < track.raceRewards.size()) {
      const RaceRewards& r = track.raceRewards[i];
      if (r.currency > 0) {
        size_t at = prizeFormat.find("{}");
        prize = at == std::string::npos
                    ? Grouped(r.currency)
                    : prizeFormat.substr(0, at) + Grouped(r.currency) + prizeFormat.substr(at + 2);
      }
      for (const std::string* unlock : {&r.vehicleUnlock, &r.trackUnlock})
        if (!unlock->empty() && !gl::Prefs::HasKey(*unlock))
          prize += (prize.empty() ? "" : " + ") + *unlock;
    }
    if (i < places && prize.empty()) prize = noPrizeText;
    if (i < trackPrizePlaces.size() && trackPrizePlaces[i]) trackPrizePlaces[i]->setText(place);
    if (i < trackPrizes.size() && trackPrizes[i]) trackPrizes[i]->setText(prize);
  }
}

// The race-type and difficulty counters belong to the garage, not to a track: they start at 1
// with every menu load and carry on from track to track.
void MenuManager::AdjustRaceType(int step) {
  raceTypeIndex = std::clamp(gl::SaturatingAdd(raceTypeIndex, step), 1, std::max(1, raceTypes));
  MenuTrack* t = currentTrack();
  if (t && raceTypeIndex <= gl::EnumInfo<gl::RaceType>::count)
    t->raceType = static_cast<gl::RaceType>(raceTypeIndex - 1);
  UpdateUI();
}

void MenuManager::AdjustLaps(int step) {
  if (MenuTrack* t = currentTrack())
    t->laps = std::clamp(gl::SaturatingAdd(t->laps, step), 1, 1000);
  UpdateUI();
}

void MenuManager::AdjustAiCount(int step) {
  if (MenuTrack* t = currentTrack())
    t->aiCount = std::clamp(gl::SaturatingAdd(t->aiCount, step), 0, std::max(0, maxOpponents));
  UpdateUI();
}

void MenuManager::AdjustAiDifficulty(int step) {
  aiDiffIndex = std::clamp(gl::SaturatingAdd(aiDiffIndex, step), 1, 4);
  if (MenuTrack* t = currentTrack())
    t->aiDifficulty = static_cast<gl::AiDriver::AiDifficulty>(aiDiffIndex - 1);
  UpdateUI();
}

void MenuManager::Play() {
  MenuTrack* t = currentTrack();
  if (!t) {
    gl::Log::Warning("MenuManager: Play with track index " + std::to_string(trackIndex) + " of " +
                     std::to_string(menuTracks.size()) + " tracks; no race started");
    return;
  }
  // The right-side panel's loading bar loads the race once it is full; it is told which race
  // before it is shown, so the bar always loads the track on the panel.
  if (loadingRightSide) {
    if (auto* bar = loadingRightSide->GetComponentInChildren<LoadingFillAmount>(true))
      bar->sceneName = t->sceneName;
    else
      gl::Log::Warning("MenuManager: loadingRightSide has no loading bar; the race will not load");
  }
  state = State::loadingRightSide;
  UpdateUI();
  if (MenuVehicle* v = currentVehicle()) gl::Prefs::SetString(keys::PlayerVehicle, v->resourceName);
  gl::Prefs::SetString(keys::RaceType, EnumName(t->raceType));
  gl::Prefs::SetString(keys::AiDifficulty, EnumName(t->aiDifficulty));
  gl::Prefs::SetInt(keys::Opponents, t->aiCount);
  gl::Prefs::SetInt(keys::Laps, t->laps);
  gl::Log::Error(t->sceneName);
}

gl::Routine MenuManager::LoadScene() {
  MenuTrack* t = currentTrack();
  if (!t) co_return;
  std::string scene = t->sceneName;
  async = gl::SceneManager::LoadSceneAsync(scene);
  gl::Log::Error(scene);
  while (async && !async->isDone && !async->failed) {
    if (loadingBar) loadingBar->fillAmount = async->progress;
    co_await gl::NextFrame{};
  }
}
