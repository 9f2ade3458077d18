/*
 * Start launches the wait as a coroutine, so the scene keeps running meanwhile.
 */
#include "shell/startup/LoadLevel.h"

#include "platform/core/SceneManager.h"

void LoadLevel::Start() { StartCoroutine(WaitThenLoad()); }

gl::Routine LoadLevel::WaitThenLoad() {
  co_await gl::WaitForSeconds{6};
  gl::SceneManager::LoadScene("AdsInitialization");
}
