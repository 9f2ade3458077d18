#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

// Sits on a reward button: a press selects this button's reward (RewardManager's _ID) before
// the video is asked for.
class IdSetter : public gl::Component {
 public:
  int ID = 0;

  void SetID();

  void Awake() override;
  void Reflect(gl::Reflector& r) override {
    r.Field("ID", ID);
    r.Method("SetID", &IdSetter::SetID);
  }
};
