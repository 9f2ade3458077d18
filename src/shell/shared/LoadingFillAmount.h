#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// A timed loading bar: every time its object is shown it fills from 0 to 1 at `fillSpeed`
// while the label counts "Loading N%"; when full it hides itself and, when told to, starts
// loading `sceneName`. Panels that move the game on without loading anything themselves carry
// one of these.
class LoadingFillAmount : public gl::Component {
 public:
  float fillSpeed = 1.f;  // fill per second of game time: 1 fills the bar in a second
  gl::Ref<gl::Image> loadImg;
  gl::Ref<gl::Text> loadpercentage;
  // An interstitial at the first completion only; cleared for the rest of the component's life.
  bool rcAds = false;
  // An interstitial every time the bar is shown.
  bool isShowInterstitial = false;
  bool onSceneAfterfillAmount = false;
  std::string sceneName;
  std::shared_ptr<gl::AsyncOperation> operation;

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(gl::Reflector& r) override {
    r.Field("fillSpeed", fillSpeed);
    r.Field("loadImg", loadImg);
    r.Field("loadpercentage", loadpercentage);
    r.Field("rcAds", rcAds);
    r.Field("isShowInterstitial", isShowInterstitial);
    r.Field("onSceneAfterfillAmount", onSceneAfterfillAmount);
    r.Field("sceneName", sceneName);
  }

 private:
  gl::Routine Fill();
  void SetFill(float amount);
  void SetLabel(const std::string& text);
};
