/*
 * Activates one of three characters by the stored CurrentPlayer. Any value other than 0, 1 or 2
 * leaves the characters as the scene set them.
 */
#include "career/PlayerPositionSet.h"

#include "platform/core/Log.h"
#include "progress/save_data.h"

void PlayerPositionSet::OnEnable() { instance = this; }

void PlayerPositionSet::OnDisable() {
  if (instance == this) instance = nullptr;
}

void PlayerPositionSet::Start() {
  switch (save_data::instance().CurrentPlayer) {
    case 0:
      German_Shepherd();
      break;
    case 1:
      Dobermann();
      break;
    case 2:
      SheepDog();
      break;
    default:
      break;
  }
}

void PlayerPositionSet::OffAllPlayers() {
  for (int i = 0; i < 3 && i < static_cast<int>(chr.size()); ++i)
    if (chr[i]) chr[i]->SetActive(false);
}

// Hides first, then checks the range, so a missing character leaves none showing: with two
// entries, Show(2) hides both and logs. Only the upper bound is tested because the callers pass 0
// to 2.
void PlayerPositionSet::Show(int i) {
  OffAllPlayers();
  if (i >= static_cast<int>(chr.size())) {
    gl::Log::Warning("PlayerPositionSet on " + gameObject()->path() + ": no character " +
                     std::to_string(i) + " (it has " + std::to_string(chr.size()) + ")");
    return;
  }
  if (chr[i]) chr[i]->SetActive(true);
}

void PlayerPositionSet::German_Shepherd() { Show(0); }
void PlayerPositionSet::Dobermann() { Show(1); }
void PlayerPositionSet::SheepDog() { Show(2); }
