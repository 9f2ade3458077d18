#pragma once
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/core/Signal.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/HouseAd.h"

namespace gl {

// The advertising facade. It survives scene loads (a later copy destroys itself) and stands in
// front of two simulated networks whose advertisements are house ads drawn by the game. Every
// request returns at once; what it did goes to the transcript as `ad` events with the request,
// whether an advertisement is (or was) shown for it, and a result. Readiness, fill rates, whether
// advertising is on and whether the device is online come from ads.json in the data directory.
class AdService : public Component {
 public:
  // The live facade; null when the game has none.
  static AdService* instance;

  std::string splashScene = "SplashScreen";  // no app-open ad on returning to it
  std::string unlockKey = "ADSUNLOCK";       // 1: no app-open ad on return, no large banners
  float loadSeconds = 0.5f;                  // real time a network takes to answer a load
  float rewardWaitSeconds = 10.f;            // how long a reward request waits for a fill

  // The requests.
  void ShowInterstitial();
  void ShowRewardedVideo();
  void LoadAppOpenAd();
  void ShowAppOpenAdIfLoaded();
  void ShowTopAdaptiveBanner();
  // Held by every shown panel that carries a large banner.
  void ShowLargeBanner();
  void HideLargeBanner();
  // Reads ads.json again.
  void ReloadConfig();

  // First network's delivery: every listener runs when one of its reward videos is watched to
  // the end.
  int AddEarnedRewardListener(std::function<void()> fn) { return earnedReward_.AddListener(std::move(fn)); }
  void RemoveEarnedRewardListener(int id) { earnedReward_.RemoveListener(id); }
  size_t earnedRewardListenerCount() const { return earnedReward_.listenerCount(); }
  // Second network's delivery: the game's handler for the reward placement, run when one of
  // that network's reward videos is watched to the end. It belongs to the running engine.
  static void SetRewardPlacementHandler(std::function<void()> fn);

  const AdsConfig& config() const { return config_; }
  AdNetwork& primary() { return primary_; }
  AdNetwork& secondary() { return secondary_; }
  // A full-screen advertisement (or the wait for one) is under way.
  bool busy() const { return busy_; }
  HouseAd* interstitialAd() const { return interstitial_; }
  HouseAd* rewardVideoAd() const { return rewardVideo_; }
  HouseAd* appOpenAd() const { return appOpen_; }
  GameObject* adBreakNotice() const { return adBreakNotice_; }
  GameObject* rewardNotice() const { return rewardNotice_; }

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool hasFocus) override;
  void Reflect(Reflector& r) override;

 private:
  void BuildHouseAds();
  void Report(const char* request, bool shown, const std::string& result,
              const AdNetwork* net = nullptr);
  void StartLoad(AdNetwork& net, AdFormat f);
  Routine Load(AdNetwork* net, AdFormat f);
  Routine AdBreak();
  Routine RewardBreak();
  Routine TopBanner();
  void AdFinished(HouseAd::Kind kind, HouseAd::Outcome o);
  void RefreshLargeBanner();

  bool duplicate_ = false;
  AdsConfig config_;
  AdNetwork primary_;
  AdNetwork secondary_;
  Signal<> earnedReward_;
  bool busy_ = false;
  AdNetwork* showing_ = nullptr;  // the network whose full-screen ad is on screen
  RoutineHandle bannerRoutine_;
  int largeBannerHolders_ = 0;
  bool largeBannerShown_ = false;
  Ref<HouseAd> interstitial_;
  Ref<HouseAd> rewardVideo_;
  Ref<HouseAd> appOpen_;
  Ref<GameObject> adBreakNotice_;
  Ref<GameObject> rewardNotice_;
  Ref<GameObject> topBanner_;
  Ref<GameObject> largeBanner_;
};

}  // namespace gl
