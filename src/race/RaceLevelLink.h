#pragma once
#include "platform/core/Instance.h"

// What the race asks of a career level around its countdown. The race sits below the career,
// so the level controller implements this and registers itself; without a level the
// countdown runs on unchanged.
class RaceLevelLink {
 public:
  static inline const gl::Instance<RaceLevelLink> instance;

  // At the countdown's last tick: the level's race panel.
  virtual void ShowRacePanel() = 0;
  // One second after the last tick: the level timer's label and its frame.
  virtual void ShowLevelTimer() = 0;

 protected:
  virtual ~RaceLevelLink() {
    if (instance == this) instance = nullptr;
  }
};
