#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

// The services test bench: fetches the remote values when the scene starts and offers an
// interstitial control, ungated and gated by a remote key, next to the scene's reward button.
class ServicesDemo : public gl::Component {
 public:
  std::string remoteKey = "grivato_int_ad_mode";

  void Start() override;
  void ShowInterstitial();
  void ShowGatedInterstitial();
  void FetchRemoteConfig();
  void Reflect(gl::Reflector& r) override {
    r.Field("remoteKey", remoteKey);
    r.Method("ShowInterstitial", &ServicesDemo::ShowInterstitial);
    r.Method("ShowGatedInterstitial", &ServicesDemo::ShowGatedInterstitial);
    r.Method("FetchRemoteConfig", &ServicesDemo::FetchRemoteConfig);
  }
};
