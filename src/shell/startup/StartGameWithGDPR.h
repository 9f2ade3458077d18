#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

// The advertising start-up screen: asks for an app-open advertisement, then 7 seconds of game
// time later loads `nextSceneName`. The request never holds the timer up.
class StartGameWithGDPR : public gl::Component {
 public:
  std::string nextSceneName;

  void Start() override;
  void Load();
  void Reflect(gl::Reflector& r) override {
    r.Field("nextSceneName", nextSceneName);
    r.Method("Load", &StartGameWithGDPR::Load);
  }
};
