#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/UiSystem.h"

namespace gl {

class InputField;

// Moves a focus between the controls on show, so every screen works with the keys alone and
// with a game controller alone: the arrows, the d-pad and the left stick move it to the nearest
// control that way; Enter or the pad's A presses, flips or steps it; left and right adjust a
// slider, a drop-down or a counter row (CounterRow) in place. Going back is the back key's own
// (BackKeyControl and the screens that read it), which a pad's B reaches too. A control hidden
// under another screen or not interactable is never focused. The frame shows once a key or pad
// moves the focus and hides when the mouse or a finger is used; nothing moves while a car is being
// driven, whose keys these are.
class FocusNavigator : public Subsystem {
 public:
  explicit FocusNavigator(Engine& engine) : engine_(engine) {}
  void BeforeUpdate() override;
  void SceneActivated() override;

  Component* focused() const { return focused_.get(); }
  // Whether the focus frame is drawn.
  bool shown() const { return shown_ && focused_; }
  // Where the frame goes on a screen of this size.
  std::optional<UiRect> FrameRect(glm::ivec2 screen) const;
  // The window host's: an input field confirmed by key starts the system's text entry.
  std::function<void(InputField*)> beginEditing;

  // The controls the focus may rest on now, in hierarchy order.
  std::vector<Component*> Focusable(glm::ivec2 screen);

 public:
  struct Candidate {
    Component* control;
    UiRect rect;
  };

 private:
  std::vector<Candidate> Candidates(glm::ivec2 screen);
  void Focus(Component* c);
  bool Adjust(Component* c, int step);
  void Confirm(Component* c);
  Engine& engine_;
  UiSystem layout_;
  Ref<Component> focused_;
  bool shown_ = false;
  // Whether the car had the keys last frame, and whether the mouse or a finger was used since
  // the last key that moved the focus.
  bool driving_ = false, pointerUsed_ = false;
  // Where the focused control was when last seen, for a control that takes its place.
  std::optional<UiRect> lastRect_;
};

// The engine's focus navigator, made and joined to the frame on first use.
FocusNavigator& FocusNavigatorOf(Engine& engine);

}  // namespace gl
