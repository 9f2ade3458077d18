/*
 * Start launches two independent timers; the skip button and the 31-second timer load the same
 * build number, so either way out leads to one place.
 */
#include "shell/startup/NextScene.h"

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

namespace {
constexpr int kAfterIntroBuildNumber = 4;
}

void NextScene::Start() {
  StartCoroutine(SkipTimer());
  StartCoroutine(SceneTimer());
}

gl::Routine NextScene::SkipTimer() {
  co_await gl::WaitForSeconds{3};
  if (SkipBtn) SkipBtn->SetActive(true);
}

gl::Routine NextScene::SceneTimer() {
  co_await gl::WaitForSeconds{31};
  gl::SceneManager::LoadScene(kAfterIntroBuildNumber);
}

void NextScene::CutSceneEndBtn() { gl::SceneManager::LoadScene(kAfterIntroBuildNumber); }
