/*
 * Runs the game's simulated advertising: it loads ads from two networks, shows them as house ad
 * panels and reports to the transcript. Requests made before the settings arrive are queued and
 * run again once HandOverConfig has them. Interstitials, reward videos and app-open ads share one
 * slot, guarded by busy_: the request takes it, showing_ remembers the network, and AdFinished
 * frees it and reports the outcome. Banners stand outside that slot. When an ad's panel is
 * missing, AdFinished is called directly so the slot is still freed.
 */
#include "platform/services/AdService.h"

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Tasks.h"
#include "platform/core/Time.h"
#include "platform/core/Transcript.h"

namespace gl {
namespace {

// What the game does when a rewarded placement pays out; each engine starts without one.
struct RewardPlacement {
  std::function<void()> handler;
};
std::function<void()>* RewardPlacementHandler() {
  Engine* e = Engine::Current();
  return e ? &e->State<RewardPlacement>().handler : nullptr;
}

// The house ads and notices, as widget objects the window host draws and a script can click
// ("<AdService object>/AdCanvas/Interstitial/Close"). Panels start hidden.
constexpr const char* kHouseAds = "templates/ui/HouseAds";

}  // namespace

void AdService::SetRewardPlacementHandler(std::function<void()> fn) {
  if (auto* handler = RewardPlacementHandler()) *handler = std::move(fn);
}

void AdService::Reflect(Reflector& r) {
  r.Field("splashScene", splashScene);
  r.Field("unlockKey", unlockKey);
  r.Field("loadSeconds", loadSeconds);
  r.Field("rewardWaitSeconds", rewardWaitSeconds);
  r.Method("ShowInterstitial", &AdService::ShowInterstitial);
  r.Method("ShowRewardedVideo", &AdService::ShowRewardedVideo);
  r.Method("LoadAppOpenAd", &AdService::LoadAppOpenAd);
  r.Method("ShowAppOpenAdIfLoaded", &AdService::ShowAppOpenAdIfLoaded);
  r.Method("ShowTopAdaptiveBanner", &AdService::ShowTopAdaptiveBanner);
  r.Method("ReloadConfig", &AdService::ReloadConfig);
}

void AdService::Awake() {
  if (instance && instance != this && instance->alive()) {
    // The first facade keeps its loaded advertisements; a scene that brings another drops it.
    duplicate_ = true;
    Engine::Current()->Destroy(gameObject());
    return;
  }
  instance = this;
  Engine::Current()->DontDestroyOnLoad(gameObject());
  primary_.name = "primary";
  secondary_.name = "secondary";
  BuildHouseAds();
  ReloadConfig();
}

// A duplicate leaves the pointer to the first service alone. Going away in the middle of an ad
// must hand the back key back, or it would stay taken with nobody to answer it.
void AdService::OnDestroy() {
  if (instance == this) instance = nullptr;
  if (busy_) SetBusy(false);
}

void AdService::SetBusy(bool busy) {
  busy_ = busy;
  if (Engine* e = Engine::Current()) e->input().SetBackKeyTaken(busy);
}

void AdService::Update() {
  if (duplicate_ || !busy_ || !Engine::Current()->input().TakeBackPress()) return;
  // The back key does what the close button of the advertisement on screen would: an
  // interstitial that may not be closed yet, or a notice, ignores it.
  for (HouseAd* ad : {interstitial_.get(), rewardVideo_.get(), appOpen_.get()})
    if (ad && ad->playing()) return ad->Close();
  // A reward request still waiting for a video has nothing on screen yet: it gives up. The
  // flag is read only by that wait, so under a notice the key is simply spent.
  rewardWaitCancelled_ = true;
}

// A call during a running read is dropped, not queued. Later reloads replace the settings but
// leave loaded ads alone, since the first-time steps in HandOverConfig run only once.
void AdService::ReloadConfig() {
  if (duplicate_ || configLoading_) return;
  configLoading_ = true;
  const std::string& dir = Application::dataPath();
  std::string path = dir.empty() ? std::string() : dir + "/ads.json";
  StartCoroutine(HandOverConfig(RunTask(&AdsConfig::Read, path)));
}

Routine AdService::HandOverConfig(std::future<AdsConfigRead> read) {
  // On a fixed frame, never when the worker happens to finish, so that runs repeat exactly.
  for (int i = 0; i < kConfigFrames; ++i) co_await NextFrame{};
  AdsConfigRead r = read.get();
  configLoading_ = false;
  WriteDeferredLog(r.log);
  config_ = r.config;
  primary_.ready = config_.primary.ready;
  primary_.fillRate = config_.primary.fillRate;
  secondary_.ready = config_.secondary.ready;
  secondary_.fillRate = config_.secondary.fillRate;
  if (configured_) co_return;
  // Set before the queued requests run; they call their methods again from the top and would
  // otherwise queue themselves once more.
  configured_ = true;
  // Both networks keep one interstitial and one reward video ready from the start.
  for (AdNetwork* n : {&primary_, &secondary_}) {
    StartLoad(*n, AdFormat::Interstitial);
    StartLoad(*n, AdFormat::Rewarded);
  }
  std::vector<std::function<void()>> waiting = std::move(waitingForConfig_);
  waitingForConfig_.clear();
  for (auto& request : waiting) request();
}

// True means the request was stored and the caller must return at once. A stored request is
// repeated whole, so its checks see the state at hand-over, not at the time of the call.
bool AdService::WaitingForConfig(std::function<void()> request) {
  if (configured_) return false;
  waitingForConfig_.push_back(std::move(request));
  return true;
}

// The panel pointers stay null when the template or a child of that name is missing, so code that
// uses them has to test first. The names here must match the template's objects.
void AdService::BuildHouseAds() {
  auto tmpl = Resources::LoadAssetTemplate(kHouseAds);
  if (!tmpl) {
    Log::Error(std::string("AdService: no house ads, ") + kHouseAds +
               ".json is missing or unreadable; ads report as shown without a panel");
    return;
  }
  GameObject* canvas = Engine::Current()->InstantiateTemplate(*tmpl, kHouseAds, glm::vec3(0.f),
                                                              glm::quat(1, 0, 0, 0), gameObject());
  if (!canvas) return;
  canvas->name = "AdCanvas";
  auto child = [canvas](const char* name) -> GameObject* {
    Transform* t = canvas->transform().Find(name);
    return t ? t->gameObject() : nullptr;
  };
  auto ad = [&](const char* name, HouseAd::Kind kind) -> HouseAd* {
    GameObject* g = child(name);
    HouseAd* h = g ? g->GetComponent<HouseAd>() : nullptr;
    if (h) h->finished.AddListener([this, kind](HouseAd::Outcome o) { AdFinished(kind, o); });
    return h;
  };
  interstitial_ = ad("Interstitial", HouseAd::Kind::Interstitial);
  rewardVideo_ = ad("RewardVideo", HouseAd::Kind::RewardVideo);
  appOpen_ = ad("AppOpen", HouseAd::Kind::AppOpen);
  adBreakNotice_ = child("AdBreakNotice");
  rewardNotice_ = child("RewardNotice");
  topBanner_ = child("TopBanner");
  largeBanner_ = child("LargeBanner");
}

void AdService::Report(const char* request, bool shown, const std::string& result,
                       const AdNetwork* net) {
  Json f = {{"request", request}, {"shown", shown}, {"result", result}};
  if (net) f["network"] = net->name;
  Transcript::Emit("ad", std::move(f));
}

void AdService::StartLoad(AdNetwork& net, AdFormat f) {
  if (net.loaded(f) || net.loading(f)) return;
  StartCoroutine(Load(&net, f));
}

// Once BeginLoad has succeeded FinishLoad must follow, or the format stays marked as loading and
// refuses further loads. That is why the offline check comes first. A failed load is not retried
// here; a later request can start another.
Routine AdService::Load(AdNetwork* net, AdFormat f) {
  std::string what = std::string("load_") + AdFormatName(f);
  if (!config_.connected) {
    Report(what.c_str(), false, "offline", net);
    co_return;
  }
  if (!net->BeginLoad(f)) co_return;
  co_await WaitForSecondsRealtime{loadSeconds};
  bool filled = net->FinishLoad(f);
  Report(what.c_str(), false, filled ? "loaded" : (net->ready ? "no_fill" : "not_ready"), net);
}

// There is no connection check, so an ad loaded earlier can be shown offline. With neither network
// loaded, this request is given up and only prepares the primary for a later one.
void AdService::ShowInterstitial() {
  if (duplicate_ || WaitingForConfig([this] { ShowInterstitial(); })) return;
  if (!config_.enabled) return Report("interstitial", false, "disabled");
  if (busy_) return Report("interstitial", false, "busy");
  if (!primary_.loaded(AdFormat::Interstitial) && !secondary_.loaded(AdFormat::Interstitial)) {
    StartLoad(primary_, AdFormat::Interstitial);
    return Report("interstitial", false, "not_loaded");
  }
  StartCoroutine(AdBreak());
}

// The notice appears at 0 s, the ad at 1 s, and the notice goes at 1.5 s. The primary network is
// preferred; the secondary needs no test, since ShowInterstitial found one of the two loaded.
Routine AdService::AdBreak() {
  SetBusy(true);
  AdNetwork* net = primary_.loaded(AdFormat::Interstitial) ? &primary_ : &secondary_;
  net->Consume(AdFormat::Interstitial);
  showing_ = net;
  Report("interstitial", true, "notice", net);
  if (adBreakNotice_) adBreakNotice_->SetActive(true);
  co_await WaitForSecondsRealtime{1};
  if (interstitial_) interstitial_->Play();
  Report("interstitial", true, "shown", net);
  co_await WaitForSecondsRealtime{0.5};
  if (adBreakNotice_) adBreakNotice_->SetActive(false);
  if (!interstitial_) AdFinished(HouseAd::Kind::Interstitial, HouseAd::Outcome::Closed);
}

void AdService::ShowRewardedVideo() {
  if (duplicate_ || WaitingForConfig([this] { ShowRewardedVideo(); })) return;
  if (!config_.enabled) return Report("reward", false, "disabled");
  if (!config_.connected) return Report("reward", false, "offline");
  if (busy_) return Report("reward", false, "busy");
  StartCoroutine(RewardBreak());
}

// Holds the slot while waiting for a video, so other ads that need it are refused meanwhile. Each
// pass tests for a fill first, then for cancelling, then for the deadline, so a video that arrives
// on the last frame is still shown. Both early exits must free the slot themselves, as AdFinished
// is not reached.
Routine AdService::RewardBreak() {
  SetBusy(true);
  // A back press under an earlier notice also sets this flag; left set, it would cancel this wait
  // on its first pass.
  rewardWaitCancelled_ = false;
  auto any = [this] {
    return primary_.loaded(AdFormat::Rewarded) || secondary_.loaded(AdFormat::Rewarded);
  };
  if (!any()) {
    Report("reward", false, "loading");
    StartLoad(primary_, AdFormat::Rewarded);
    double deadline = Time::realtimeAsDouble() + rewardWaitSeconds;
    while (!any()) {
      if (rewardWaitCancelled_) {
        SetBusy(false);
        Report("reward", false, "cancelled");
        co_return;
      }
      if (Time::realtimeAsDouble() >= deadline) {
        SetBusy(false);
        Report("reward", false, "no_fill");
        co_return;
      }
      co_await NextFrame{};
    }
  }
  Report("reward", true, "notice");
  if (rewardNotice_) rewardNotice_->SetActive(true);
  co_await WaitForSecondsRealtime{5};
  AdNetwork* net = primary_.loaded(AdFormat::Rewarded) ? &primary_ : &secondary_;
  net->Consume(AdFormat::Rewarded);
  showing_ = net;
  if (rewardVideo_) rewardVideo_->Play();
  Report("reward", true, "shown", net);
  co_await WaitForSecondsRealtime{0.05};
  if (rewardNotice_) rewardNotice_->SetActive(false);
  // Skipped rather than watched: with no panel nothing was seen, so no reward is paid.
  if (!rewardVideo_) AdFinished(HouseAd::Kind::RewardVideo, HouseAd::Outcome::Skipped);
}

// The slot is freed before the reward callbacks run, so a callback may request another ad. The
// network is copied first because such a request can set showing_ anew, and the reload below must
// still go to the one just used.
void AdService::AdFinished(HouseAd::Kind kind, HouseAd::Outcome o) {
  AdNetwork* net = showing_;
  showing_ = nullptr;
  SetBusy(false);
  switch (kind) {
    case HouseAd::Kind::Interstitial:
      Report("interstitial", true, "closed", net);
      if (net) StartLoad(*net, AdFormat::Interstitial);
      break;
    case HouseAd::Kind::AppOpen:
      Report("app_open", true, "closed", net);
      break;
    case HouseAd::Kind::RewardVideo:
      if (o != HouseAd::Outcome::Watched) {
        Report("reward", true, "skipped", net);
      } else {
        Report("reward", true, "watched", net);
        if (net == &primary_) {
          earnedReward_.Invoke();
        } else if (net == &secondary_) {
          if (auto* fn = RewardPlacementHandler(); fn && *fn) (*fn)();
        }
      }
      if (net) StartLoad(*net, AdFormat::Rewarded);
      break;
  }
}

void AdService::LoadAppOpenAd() {
  if (duplicate_ || WaitingForConfig([this] { LoadAppOpenAd(); })) return;
  if (!config_.enabled) return Report("load_app_open", false, "disabled");
  StartLoad(primary_, AdFormat::AppOpen);
}

// Only the primary serves this format. The slot and showing_ are set before Play, because
// AdFinished clears the one and reads the other. The next load is left to LoadAppOpenAd, as
// AdFinished does not start one for this kind.
void AdService::ShowAppOpenAdIfLoaded() {
  if (duplicate_ || WaitingForConfig([this] { ShowAppOpenAdIfLoaded(); })) return;
  if (!config_.enabled) return Report("app_open", false, "disabled");
  if (!primary_.loaded(AdFormat::AppOpen)) return Report("app_open", false, "not_loaded");
  if (busy_) return Report("app_open", false, "busy");
  primary_.Consume(AdFormat::AppOpen);
  SetBusy(true);
  showing_ = &primary_;
  if (appOpen_) appOpen_->Play();
  Report("app_open", true, "shown", &primary_);
  if (!appOpen_) AdFinished(HouseAd::Kind::AppOpen, HouseAd::Outcome::Closed);
}

void AdService::OnApplicationFocus(bool hasFocus) {
  if (duplicate_ || !hasFocus || WaitingForConfig([this] { OnApplicationFocus(true); })) return;
  if (!config_.connected) return Report("app_open", false, "offline");
  if (Prefs::GetInt(unlockKey) == 1) return Report("app_open", false, "unlocked");
  if (SceneManager::GetActiveScene().name == splashScene)
    return Report("app_open", false, "splash_scene");
  // An ad that was loaded but refused because the slot is busy stays loaded, and no new load
  // starts. After a showing, or with nothing loaded, the next load is requested.
  bool had = primary_.loaded(AdFormat::AppOpen);
  ShowAppOpenAdIfLoaded();
  // The next return to the foreground finds one ready.
  if (!had || !primary_.loaded(AdFormat::AppOpen)) LoadAppOpenAd();
}

void AdService::ShowTopAdaptiveBanner() {
  if (duplicate_ || WaitingForConfig([this] { ShowTopAdaptiveBanner(); })) return;
  if (!config_.enabled) return Report("banner", false, "disabled");
  // A newer request replaces the one still waiting for its banner.
  if (bannerRoutine_) StopCoroutine(bannerRoutine_);
  bannerRoutine_ = StartCoroutine(TopBanner());
}

// The old banner is used up first; otherwise BeginLoad would refuse the new load and the test
// after the wait would pass on the old one. A load already running is waited for, since a second
// Load would return at once and this banner would not be shown.
Routine AdService::TopBanner() {
  if (topBanner_) topBanner_->SetActive(false);
  primary_.Consume(AdFormat::Banner);
  Report("banner", false, "requested", &primary_);
  if (!primary_.loading(AdFormat::Banner))
    co_await StartCoroutine(Load(&primary_, AdFormat::Banner));
  else
    co_await WaitWhile{[this] { return primary_.loading(AdFormat::Banner); }};
  if (!primary_.loaded(AdFormat::Banner)) co_return;
  if (topBanner_) topBanner_->SetActive(true);
  Report("banner", true, "shown", &primary_);
}

// Holders are counted, so after two shows and one hide the count is 1 and the banner stays.
void AdService::ShowLargeBanner() {
  ++largeBannerHolders_;
  RefreshLargeBanner();
}

void AdService::HideLargeBanner() {
  if (largeBannerHolders_ > 0) --largeBannerHolders_;
  RefreshLargeBanner();
}

// Queued refreshes read the count when they run, so a show and a hide made before the settings
// arrive cancel out. Hiding skips the disabled and unlocked tests, so a banner already up can
// still be taken down after either changes.
void AdService::RefreshLargeBanner() {
  if (duplicate_ || WaitingForConfig([this] { RefreshLargeBanner(); })) return;
  bool want = largeBannerHolders_ > 0;
  if (want && !config_.enabled) return Report("large_banner", false, "disabled");
  if (want && Prefs::GetInt(unlockKey) == 1) return Report("large_banner", false, "unlocked");
  if (want == largeBannerShown_) return;
  largeBannerShown_ = want;
  if (largeBanner_) largeBanner_->SetActive(want);
  Report("large_banner", want, want ? "shown" : "hidden");
}

}  // namespace gl
