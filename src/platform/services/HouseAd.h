#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"
#include "platform/core/Signal.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace gl {

// A full-screen advertisement that the game draws itself: a panel with a countdown label and a
// close button (its children "Countdown" and "Close" unless set). Its clock runs in real time, so
// an ad shown over a paused game still counts down.
//  - Interstitial: the close button works once closeDelay seconds have passed.
//  - RewardVideo: counts videoLength seconds down, then reports that it was watched to the end
//    and closes; closing it earlier skips it.
//  - AppOpen: closes at once on the close button.
class HouseAd : public Component {
 public:
  enum class Kind { Interstitial, RewardVideo, AppOpen };
  enum class Outcome { Closed, Watched, Skipped };

  Kind kind = Kind::Interstitial;
  int closeDelay = 3;
  int videoLength = 10;
  Ref<Text> countdown;
  Ref<Button> closeButton;
  Signal<Outcome> finished;

  // Shows the ad and starts its clock.
  void Play();
  // The close button: ends the ad when it may be closed.
  void Close();
  bool playing() const { return playing_; }

  void Awake() override;
  void Reflect(Reflector& r) override;

 private:
  Routine Clock();
  void Finish(Outcome o);
  bool playing_ = false;
  bool closable_ = false;
};

}  // namespace gl

GL_ENUM_NAMES(gl::HouseAd::Kind, "Interstitial", "RewardVideo", "AppOpen")
