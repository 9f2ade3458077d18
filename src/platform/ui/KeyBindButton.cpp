/*
 * Rebinds an action through a short wait: Listen takes the key capture, Update looks for a key in
 * later frames, and StopWaiting gives the capture back and redraws the label. While the capture is
 * held, FocusNavigator moves and confirms nothing.
 */
#include "platform/ui/KeyBindButton.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace gl {

void KeyBindButton::Start() {
  Engine::Current()->input().bindings().Load();
  // A press of the button on the same object (a tap, a click, Enter or a pad's A) starts it.
  if (auto* b = gameObject()->GetComponent<Button>()) b->onClick.AddListener([this] { Listen(); });
  ShowBinding();
}

void KeyBindButton::ShowBinding() {
  if (!label) return;
  const KeyBindings::Binding& b = Engine::Current()->input().bindings().of(action);
  std::string shown = pad ? b.pad : (b.keys.empty() ? "" : b.keys.front());
  label->setText(shown.empty() ? "-" : shown);
}

void KeyBindButton::Listen() {
  InputState& in = Engine::Current()->input();
  // One control waits at a time.
  for (KeyBindButton* other : Engine::Current()->FindObjectsOfType<KeyBindButton>())
    if (other != this && other->waiting_) other->StopWaiting();
  waiting_ = true;
  since_ = Time::frameCount();
  // Must follow the loop above, since another button's StopWaiting switches this same capture off.
  in.SetKeyCapture(true);
  if (label) label->setText(waitingText);
  if (message) message->setText("");
}

void KeyBindButton::StopWaiting() {
  // OnDisable also comes here for buttons that are not waiting; without this check they would end
  // a capture another button holds.
  if (!waiting_) return;
  waiting_ = false;
  Engine::Current()->input().SetKeyCapture(false);
  ShowBinding();
}

void KeyBindButton::OnDisable() { StopWaiting(); }

void KeyBindButton::Update() {
  if (!waiting_ || Time::frameCount() <= since_) return;
  InputState& in = Engine::Current()->input();
  // The back key and a pad's back button cancel rather than bind.
  if (in.GetKeyDown(kBackKey) || in.GetKeyDown(pad::Back)) {
    in.TakeBackPress();
    StopWaiting();
    return;
  }
  std::string key;
  // Keys of the other kind are skipped and the wait goes on; if several match in one frame, the
  // last one listed wins.
  for (const std::string& k : in.pressedKeys())
    if (IsPadKey(k) == pad) key = k;
  if (key.empty()) return;
  KeyBindings& keys = in.bindings();
  // An empty reason means the key was bound. A refusal ends the wait too, and its message stays
  // because StopWaiting rewrites only the label.
  std::string why = pad ? keys.BindPad(action, key) : keys.BindKey(action, key);
  if (why.empty()) {
    keys.Save();
  } else if (message) {
    message->setText(why);
  }
  StopWaiting();
}

void KeyBindButton::Reflect(Reflector& r) {
  r.Field("action", action);
  r.Field("pad", pad);
  r.Field("label", label);
  r.Field("message", message);
  r.Field("waitingText", waitingText);
  r.Method("Listen", &KeyBindButton::Listen);
}

}  // namespace gl
