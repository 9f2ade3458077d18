#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Reflect.h"

// Relays the first advertising network's "reward earned" to listeners set in the scene
// (RewardManager.OnEndRewardedAds, a vehicle reward, ...). The relay joins AdService's list one
// second after its panel is shown and leaves it when hidden.
class RewaredAdsEvents : public gl::Component {
 public:
  gl::Event<> onRewarded;

  // The reward button: asks AdService for a reward video.
  void ShowRewardedAd();
  bool relaying() const { return listener_ != 0; }

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(gl::Reflector& r) override {
    r.Field("onRewarded", onRewarded);
    r.Method("ShowRewardedAd", &RewaredAdsEvents::ShowRewardedAd);
  }

 private:
  gl::Routine JoinLater();
  void Leave();
  int listener_ = 0;
};
