#include "shell/shared/LoadingFillAmount.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/services/AdService.h"

void LoadingFillAmount::SetFill(float amount) {
  if (loadImg) loadImg->fillAmount = amount;
}

void LoadingFillAmount::SetLabel(const std::string& text) {
  if (loadpercentage) loadpercentage->setText(text);
}

void LoadingFillAmount::OnEnable() {
  SetFill(0);
  if (isShowInterstitial && gl::AdService::instance) gl::AdService::instance->ShowInterstitial();
  StartCoroutine(Fill());
}

void LoadingFillAmount::OnDisable() {
  SetFill(0);
  SetLabel("00");
}

gl::Routine LoadingFillAmount::Fill() {
  float current = 0, target = 1;
  while (current < target) {
    current += fillSpeed * gl::Time::deltaTime();
    // The number is taken before the clamp, so the last frame can read a little over 100.
    SetLabel("Loading " + std::to_string(static_cast<int>(current * 100)) + "%");
    current = std::clamp(current, 0.f, 1.f);
    SetFill(current);
    co_await gl::NextFrame{};
  }
  // A bar without its image still completes; the label alone shows the count.
  if ((loadImg ? loadImg->fillAmount : current) <= 0.95f) co_return;
  // Hiding resets the bar; the rest of this step still runs, and leaves the bar full.
  gameObject()->SetActive(false);
  if (rcAds && gl::AdService::instance) {
    gl::AdService::instance->ShowInterstitial();
    rcAds = false;
  }
  SetFill(1);
  SetLabel("Loading " + std::to_string(100) + "%");
  if (onSceneAfterfillAmount) operation = gl::SceneManager::LoadSceneAsync(sceneName);
}
