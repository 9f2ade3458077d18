#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"

// The privacy-consent gate of the first screen: the privacy panel until the player agrees,
// the loading panel on every launch after. It loads nothing itself; the loading panel's
// content moves the game on.
class splashScreen : public gl::Component {
 public:
  gl::Ref<gl::GameObject> PrivacyPanel;
  gl::Ref<gl::GameObject> LoadingPanel;
  // Hidden in the scene; shown 7 seconds after the scene starts, so the terms get read.
  gl::Ref<gl::GameObject> AgreeBtn;

  void Start() override;
  void Agree();
  void Reflect(gl::Reflector& r) override {
    r.Field("PrivacyPanel", PrivacyPanel);
    r.Field("LoadingPanel", LoadingPanel);
    r.Field("AgreeBtn", AgreeBtn);
    r.Method("Agree", &splashScreen::Agree);
  }

 private:
  gl::Routine ShowAgreeButton();
};
