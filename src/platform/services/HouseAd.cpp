/*
 * Runs an ad from Play to the finished signal. Play shows the object and starts Clock; a permitted
 * Close, or the end of a reward video, leads to Finish, which hides the object and reports the
 * outcome. While playing_ is set another Play does nothing, and closable_ holds back an early
 * Close.
 */
#include "platform/services/HouseAd.h"

#include "platform/core/GameObject.h"

namespace gl {

void HouseAd::Reflect(Reflector& r) {
  r.Field("kind", kind);
  r.Field("closeDelay", closeDelay);
  r.Field("videoLength", videoLength);
  r.Field("countdown", countdown);
  r.Field("closeButton", closeButton);
  r.Method("Close", &HouseAd::Close);
}

void HouseAd::Awake() {
  if (!countdown)
    if (Transform* t = transform().Find("Countdown")) countdown = t->gameObject()->GetComponent<Text>();
  if (!closeButton)
    if (Transform* t = transform().Find("Close")) closeButton = t->gameObject()->GetComponent<Button>();
  if (closeButton) closeButton->onClick.AddListener([this] { Close(); });
}

void HouseAd::Play() {
  if (playing_) return;
  playing_ = true;
  closable_ = kind != Kind::Interstitial;
  gameObject()->SetActive(true);
  StartCoroutine(Clock());
}

void HouseAd::Close() {
  if (!playing_ || !closable_) return;
  Finish(kind == Kind::RewardVideo ? Outcome::Skipped : Outcome::Closed);
}

void HouseAd::Finish(Outcome o) {
  // The flags are cleared and the object hidden before listeners run, so they already see
  // playing() as false.
  playing_ = false;
  closable_ = false;
  StopAllCoroutines();
  gameObject()->SetActive(false);
  finished.Invoke(o);
}

Routine HouseAd::Clock() {
  auto show = [this](const std::string& s) {
    if (countdown) countdown->setText(s);
  };
  switch (kind) {
    case Kind::Interstitial:
      if (closeButton) closeButton->interactable = false;
      // A closeDelay of 3 shows 3, 2 and 1 for a second each, then unlocks closing; zero or less
      // unlocks it at once.
      for (int left = closeDelay; left > 0; --left) {
        show("Close in " + std::to_string(left));
        co_await WaitForSecondsRealtime{1};
      }
      show("");
      closable_ = true;
      if (closeButton) closeButton->interactable = true;
      break;
    case Kind::RewardVideo:
      if (closeButton) closeButton->interactable = true;
      for (int left = videoLength; left > 0; --left) {
        show("Reward in " + std::to_string(left));
        co_await WaitForSecondsRealtime{1};
      }
      show("");
      Finish(Outcome::Watched);
      break;
    case Kind::AppOpen:
      if (closeButton) closeButton->interactable = true;
      show("");
      break;
  }
}

}  // namespace gl
