#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"

// Types a level's objective into its label letter by letter and takes it off the screen
// 28 s into the level.
class TextAnim : public gl::Component {
 public:
  static constexpr float kShownFor = 28;  // seconds of game time

  gl::Ref<gl::Text> objText;
  float letterPause = 0.05f;  // seconds of game time after each letter

  void Start() override;
  // Types the objective again, after what the label already shows.
  void ShowObjective();
  void DisableInstrution();
  void Reflect(gl::Reflector& r) override;

 private:
  gl::Routine TypeText();
  std::string message;
  gl::Ref<gl::Text> textComp;
};
