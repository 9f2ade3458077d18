/*
 * Stores and logs a visit count, then runs a countdown routine that ends in an optional scene
 * load.
 */
#include "shell/samples/SampleTour.h"

#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/SaturatingMath.h"
#include "platform/core/SceneManager.h"

void SampleTour::Start() {
  int visits = gl::SaturatingAdd(gl::Prefs::GetInt(visitsKey), 1);
  gl::Prefs::SetInt(visitsKey, visits);
  gl::Log::Info("Visit number " + std::to_string(visits));
  StartCoroutine(Tour());
}

void SampleTour::Greet() {
  if (label) label->setText("Hello from an input script");
}

gl::Routine SampleTour::Tour() {
  // With countFrom 3 the label reads 3, 2, 1, a second each; zero or less goes straight to "GO!".
  for (int i = countFrom; i > 0; --i) {
    if (label) label->setText(std::to_string(i));
    co_await gl::WaitForSeconds{1};
  }
  if (label) label->setText("GO!");
  if (nextScene.empty()) co_return;
  auto op = gl::SceneManager::LoadSceneAsync(nextScene);
  co_await op;
}
