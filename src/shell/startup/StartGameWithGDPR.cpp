/*
 * Requests the advertisement if a service exists, and starts the timer either way.
 */
#include "shell/startup/StartGameWithGDPR.h"

#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/services/AdService.h"

void StartGameWithGDPR::Start() {
  if (gl::AdService::instance) gl::AdService::instance->LoadAppOpenAd();
  // Names the method as Reflect registers it; keep the two strings the same.
  Invoke("Load", 7);
}

void StartGameWithGDPR::Load() {
  if (nextSceneName.empty()) {
    gl::Log::Warning("StartGameWithGDPR: no nextSceneName set; staying on this screen");
    return;
  }
  gl::SceneManager::LoadScene(nextSceneName);
}
