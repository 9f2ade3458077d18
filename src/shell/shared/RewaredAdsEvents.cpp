#include "shell/shared/RewaredAdsEvents.h"

#include "platform/services/AdService.h"

void RewaredAdsEvents::ShowRewardedAd() {
  if (gl::AdService::instance) gl::AdService::instance->ShowRewardedVideo();
}

void RewaredAdsEvents::OnEnable() { StartCoroutine(JoinLater()); }

void RewaredAdsEvents::OnDisable() {
  StopAllCoroutines();
  Leave();
}

// Real time, so a reward button on a panel shown over a stopped game still relays.
gl::Routine RewaredAdsEvents::JoinLater() {
  co_await gl::WaitForSecondsRealtime{1};
  if (!gl::AdService::instance || listener_) co_return;
  listener_ = gl::AdService::instance->AddEarnedRewardListener([this] { onRewarded.Invoke(); });
}

void RewaredAdsEvents::Leave() {
  if (!listener_) return;
  if (gl::AdService::instance) gl::AdService::instance->RemoveEarnedRewardListener(listener_);
  listener_ = 0;
}
