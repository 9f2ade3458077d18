/*
 * Grants the reward picked by _ID when a rewarded video ends, whether the call comes from
 * AdService's handler or the reflected method. _ID is not reset after a grant, so the next video
 * repeats it unless something sets another.
 */
#include "shell/shared/RewardManager.h"

#include <climits>

#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/services/AdService.h"
#include "progress/PrefKeys.h"
#include "progress/Wallet.h"

void RewardManager::InstallAdHandler() {
  gl::AdService::SetRewardPlacementHandler([] {
    // Instance is looked up when the video ends, so the handler holds no pointer to a particular
    // manager.
    if (Instance) Instance->OnEndRewardedAds();
  });
}

void RewardManager::Awake() {
  Instance = this;
  InstallAdHandler();
  ShowStoredBalance();
}

void RewardManager::OnDestroy() {
  // A later manager may already hold Instance and must keep it.
  if (Instance == this) Instance = nullptr;
}

void RewardManager::ShowStoredBalance() {
  if (coinText) coinText->setText(std::to_string(gl::Prefs::GetInt(keys::Currency)));
}

void RewardManager::OnEndRewardedAds() {
  switch (_ID) {
    case 0:
      Wallet::Add(500);
      // Comes after the add because the label is read back from the preferences.
      ShowStoredBalance();
      gl::Log::Info(std::to_string(gl::Prefs::GetInt(keys::Currency)));
      break;
    case 1:
      gl::Log::Info("Rewarded video watched: this offer grants nothing");
      break;
    case 2:
      {
        // Saturates, as the Wallet does: one more at the integer maximum stays the maximum.
        int32_t n = gl::Prefs::GetInt(keys::unlock_level);
        gl::Prefs::SetInt(keys::unlock_level, n == INT32_MAX ? n : n + 1);
      }
      break;
    case 3:
      ShowStoredBalance();
      break;
    default:
      break;
  }
}
