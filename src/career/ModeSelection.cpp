/*
 * Drives the terrain and challenge screens: a click moves the highlight, and the navigation
 * methods load the next or previous scene through coroutines. Only the terrain click writes a
 * preference.
 */
#include "career/ModeSelection.h"

#include "career/CanvasOverlay.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Time.h"
#include "progress/PrefKeys.h"
#include "shell/shared/AdPlacements.h"
#include "shell/shared/events_manager.h"

void ModeSelection::Start() {
  if (text) text->setText(std::to_string(gl::Prefs::GetInt(keys::Currency)));
}

void ModeSelection::offFramesFunc() {
  for (auto& f : frames)
    if (f) f->SetActive(false);
}

void ModeSelection::ShowFrame(int num) {
  // With two frames, choices 0 and 1 pass, while -1 or 2 logs a warning and leaves every highlight
  // off, since the callers clear them first.
  if (num < 0 || num >= static_cast<int>(frames.size())) {
    gl::Log::Warning("ModeSelection on " + gameObject()->path() + ": no highlight for choice " +
                     std::to_string(num) + " (it has " + std::to_string(frames.size()) + ")");
    return;
  }
  if (frames[num]) frames[num]->SetActive(true);
}

void ModeSelection::ModeClick(int num) {
  offFramesFunc();
  gl::Prefs::SetInt(keys::Mode, num);
  ShowFrame(num);
  if (events_manager::instance)
    events_manager::instance->ModeSelection(gl::Prefs::GetInt(keys::Mode));
}

void ModeSelection::ModeClickChallenge(int num) {
  offFramesFunc();
  ShowFrame(num);
}

void ModeSelection::playNext() {
  ShowGatedInterstitial(remote_keys::mode);
  StartCoroutine(LoadAsyncScene("challengeModeSelection"));
  // Shown here because LoadAsyncScene doesn't touch the panel; playNextChallengeMode loads without
  // it.
  if (loading) loading->SetActive(true);
}

void ModeSelection::playNextChallengeMode() { StartCoroutine(LoadAsyncScene("LevelSelection")); }

void ModeSelection::Back_to_Modes() { StartCoroutine(LoadAsyncSceneFunc()); }

void ModeSelection::Back_to_MainMenu() {
  if (loadingrightSide) loadingrightSide->SetActive(true);
}

// The name is taken by value so that the coroutine owns it: a reference to the caller's temporary
// could dangle once the routine suspends.
gl::Routine ModeSelection::LoadAsyncScene(std::string str) {
  SwitchCanvasToOverlay();
  operation = gl::SceneManager::LoadSceneAsync(str);
  co_await operation;
}

gl::Routine ModeSelection::LoadAsyncSceneFunc() {
  gl::Time::setTimeScale(1);
  operation = gl::SceneManager::LoadSceneAsync("ModeSelection");
  co_await operation;
}
