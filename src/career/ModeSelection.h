#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Text.h"

// The terrain-mode screen ("ModeSelection") and the challenge screen ("challengeModeSelection"):
// highlights the player's choice, stores the terrain under "Mode" and moves along the career's
// screens. The chosen terrain is never cleared, so it holds for every later level and launch.
class ModeSelection : public gl::Component {
 public:
  // Shown while the challenge screen loads.
  gl::Ref<gl::GameObject> loading;
  // The overlay that takes the player back to the garage; its own bar loads the garage.
  gl::Ref<gl::GameObject> loadingrightSide;
  std::shared_ptr<gl::AsyncOperation> operation;
  // Shows the stored wallet balance.
  gl::Ref<gl::Text> text;
  // One highlight per choice: element n belongs to choice n.
  std::vector<gl::Ref<gl::GameObject>> frames;

  // The terrain choice: 0 dirt, 1 snow.
  void ModeClick(int num);
  // A challenge is only highlighted; nothing is stored.
  void ModeClickChallenge(int num);
  void offFramesFunc();
  void playNext();
  void playNextChallengeMode();
  void Back_to_Modes();
  void Back_to_MainMenu();

  void Start() override;
  void Reflect(gl::Reflector& r) override {
    r.Field("loading", loading);
    r.Field("loadingrightSide", loadingrightSide);
    r.Field("text", text);
    r.Field("frames", frames);
    r.Method("ModeClick", &ModeSelection::ModeClick);
    r.Method("ModeClickChallenge", &ModeSelection::ModeClickChallenge);
    r.Method("offFramesFunc", &ModeSelection::offFramesFunc);
    r.Method("playNext", &ModeSelection::playNext);
    r.Method("playNextChallengeMode", &ModeSelection::playNextChallengeMode);
    r.Method("Back_to_Modes", &ModeSelection::Back_to_Modes);
    r.Method("Back_to_MainMenu", &ModeSelection::Back_to_MainMenu);
  }

 private:
  void ShowFrame(int num);
  gl::Routine LoadAsyncScene(std::string str);
  gl::Routine LoadAsyncSceneFunc();
};
