#include "shell/startup/LoadingScript.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

void LoadingScript::Start() { LoadScene(sceneNumber); }

void LoadingScript::LoadScene(int buildNumber) { StartCoroutine(Load(buildNumber)); }

std::string LoadingScript::ProgressLabel(float progress) {
  float p = std::clamp(progress / 0.9f, 0.f, 1.f);
  // Halves go to the even number (the default rounding mode): 62.5 reads 62.
  return std::to_string(static_cast<int>(std::nearbyint(p * 100))) + "%";
}

gl::Routine LoadingScript::Load(int buildNumber) {
  auto op = gl::SceneManager::LoadSceneAsync(buildNumber);
  while (op && !op->isDone) {
    // A load the scene manager refused never finishes; it has logged why, and the screen
    // stops counting instead of logging every frame for ever.
    if (op->failed) co_return;
    gl::Log::Info("Operation progress");
    if (loadingText) loadingText->setText(ProgressLabel(op->progress));
    co_await gl::WaitForEndOfFrame{};
  }
}
