#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"

// The intro cut-scene's clock: the skip button comes up after 3 seconds, and build number 4
// loads after 31 seconds or as soon as the player skips.
class NextScene : public gl::Component {
 public:
  gl::Ref<gl::GameObject> SkipBtn;  // hidden in the scene

  void Start() override;
  void CutSceneEndBtn();
  void Reflect(gl::Reflector& r) override {
    r.Field("SkipBtn", SkipBtn);
    r.Method("CutSceneEndBtn", &NextScene::CutSceneEndBtn);
  }

 private:
  gl::Routine SkipTimer();
  gl::Routine SceneTimer();
};
