#pragma once
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Instance.h"
#include "platform/core/Reflect.h"
#include "platform/core/Signal.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/HouseAd.h"

namespace gl {

// The advertising facade. It survives scene loads (a later copy destroys itself) and stands in
// front of two simulated networks whose advertisements are house ads drawn by the game. Every
// request returns at once; what it did goes to the transcript as `ad` events with the request,
// whether an advertisement is (or was) shown for it, and a result. Readiness, fill rates, whether
// advertising is on and whether the device is online come from ads.json in the data directory,
// read on a worker thread and handed over kConfigFrames frames after it was asked for.
class AdService : public Component {
 public:
  static constexpr int kConfigFrames = 3;

  // The live facade; null when the game has none.
  static inline const Instance<AdService> instance;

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
  // Reads ads.json again; the current settings hold until the new ones are handed over. A
  // reload asked for while one is under way joins it.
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
  // A full-screen advertisement (or the wait for one) is under way. It holds the back key for
  // as long: the key closes the advertisement where its close button would, and never reaches
  // the screen underneath, whose state a reward may still be granted to.
  bool busy() const { return busy_; }
  HouseAd* interstitialAd() const { return interstitial_; }
  HouseAd* rewardVideoAd() const { return rewardVideo_; }
  HouseAd* appOpenAd() const { return appOpen_; }
  GameObject* adBreakNotice() const { return adBreakNotice_; }
  GameObject* rewardNotice() const { return rewardNotice_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool hasFocus) override;
  void Reflect(Reflector& r) override;

 private:
  Routine HandOverConfig(std::future<AdsConfigRead> read);
  // Until the first settings are in, whether advertising is on at all is unknown: a request
  // made meanwhile is kept and made once they are. True when `request` was kept.
  bool WaitingForConfig(std::function<void()> request);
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
  void SetBusy(bool busy);

  bool duplicate_ = false;
  AdsConfig config_;
  bool configured_ = false;
  bool configLoading_ = false;
  std::vector<std::function<void()>> waitingForConfig_;
  AdNetwork primary_;
  AdNetwork secondary_;
  Signal<> earnedReward_;
  bool busy_ = false;
  bool rewardWaitCancelled_ = false;  // the back key gave up a reward request still loading
  AdNetwork* showing_ = nullptr;      // the network whose full-screen ad is on screen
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
