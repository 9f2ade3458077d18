#pragma once
#include "platform/core/Component.h"
#include "platform/core/Instance.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Text.h"

// Turns a reward video watched to the end into the reward that the offering button selected.
class RewardManager : public gl::Component {
 public:
  // Which reward the next completed video grants: 0 = 500 currency, 1 = nothing (a debug line),
  // 2 = one more ad-unlocked level, 3 = the balance label refreshed; anything else nothing.
  int _ID = 0;
  gl::Ref<gl::Text> coinText;
  static inline const gl::Instance<RewardManager> Instance;

  void OnEndRewardedAds();

  // AdService's second network hands its completed reward videos to the live Instance. The
  // handler is the engine's, so each manager installs it as it wakes.
  static void InstallAdHandler();

  void Awake() override;
  void OnDestroy() override;
  void Reflect(gl::Reflector& r) override {
    r.Field("_ID", _ID);
    r.Field("coinText", coinText);
    r.Method("OnEndRewardedAds", &RewardManager::OnEndRewardedAds);
  }

 private:
  void ShowStoredBalance();
};
