#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace gl {

// A panel that fades in and rises into place when it is shown, so a change of screen reads as
// a move rather than a cut. Only its drawing eases: the panel is laid out where it ends and its
// controls take input from the first frame, so nothing that presses them waits on the look.
// Counts real time, so a pause panel eases in while the game stands still.
class PanelTransition : public Component {
 public:
  float duration = 0.2f;  // seconds of real time
  float rise = 24;        // reference pixels below its place that the panel starts

  // How far the panel is on its way in, eased (fast, then settling): 0 as it is shown, 1 once
  // `duration` has passed (and always 1 with no duration).
  float Progress() const;

  void OnEnable() override;
  void Reflect(Reflector& r) override;

 private:
  double shownAt_ = -1;  // real time of the last show
};

}  // namespace gl
