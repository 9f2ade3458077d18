#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/KeyBindings.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"

namespace gl {

class Text;

// A settings control that rebinds one driving action: pressed (by a tap, a click, Enter or a
// pad's A), it waits for the next key (or, with `pad`, the next pad button) and puts it on the
// action. A key another action uses is refused and the message says which; the back key
// cancels. The choice is stored at once, and `label` always shows what is bound.
class KeyBindButton : public Component {
 public:
  DriveAction action = DriveAction::Throttle;
  bool pad = false;
  Ref<Text> label;
  // Says why a key was refused; emptied by the next choice.
  Ref<Text> message;
  std::string waitingText = "...";

  bool waiting() const { return waiting_; }
  // Starts waiting for the key.
  void Listen();
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

 private:
  void ShowBinding();
  void StopWaiting();
  bool waiting_ = false;
  int64_t since_ = 0;  // the frame waiting began: the press that began it is not the key
};

}  // namespace gl

GL_ENUM_NAMES(gl::DriveAction, "SteerLeft", "SteerRight", "Throttle", "Brake", "Handbrake", "Nitro",
              "Respawn", "Pause", "Camera")
