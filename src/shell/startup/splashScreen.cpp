#include "shell/startup/splashScreen.h"

#include "platform/core/GameObject.h"
#include "platform/core/Prefs.h"
#include "platform/services/AdService.h"
#include "progress/PrefKeys.h"

namespace {
void Show(const gl::Ref<gl::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void splashScreen::Start() {
  // Runs with consent stored too: the button then shows on a panel that is already hidden.
  StartCoroutine(ShowAgreeButton());
  bool agreed = gl::Prefs::GetInt(keys::privacyChecked) == 1;
  Show(PrivacyPanel, !agreed);
  Show(LoadingPanel, agreed);
  if (gl::AdService::instance) gl::AdService::instance->ShowAppOpenAdIfLoaded();
}

gl::Routine splashScreen::ShowAgreeButton() {
  co_await gl::WaitForSeconds{7};
  Show(AgreeBtn, true);
}

void splashScreen::Agree() {
  Show(PrivacyPanel, false);
  Show(LoadingPanel, true);
  gl::Prefs::SetInt(keys::privacyChecked, 1);
}
