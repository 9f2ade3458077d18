#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Text.h"

// The progress screen: loads the scene at build number `sceneNumber` in the background and
// shows how far the load has got ("50%") until the new scene takes over.
class LoadingScript : public gl::Component {
 public:
  gl::Ref<gl::Text> loadingText;
  int sceneNumber = 0;

  void Start() override;
  void LoadScene(int buildNumber);
  // The label for a load's progress: 0.9 is loaded, so it reads as 100 ("50%" at 0.45).
  static std::string ProgressLabel(float progress);
  void Reflect(gl::Reflector& r) override {
    r.Field("loadingText", loadingText);
    r.Field("sceneNumber", sceneNumber);
    r.Method("LoadScene", &LoadingScript::LoadScene);
  }

 private:
  gl::Routine Load(int buildNumber);
};
