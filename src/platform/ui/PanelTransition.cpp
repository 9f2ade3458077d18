#include "platform/ui/PanelTransition.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace gl {

void PanelTransition::OnEnable() { shownAt_ = Time::realtimeAsDouble(); }

float PanelTransition::Progress() const {
  if (duration <= 0 || shownAt_ < 0) return 1.f;
  float t = std::clamp(float((Time::realtimeAsDouble() - shownAt_) / duration), 0.f, 1.f);
  // Ease-out cubic: most of the way in the first third, no jolt at the end.
  float u = 1.f - t;
  return 1.f - u * u * u;
}

void PanelTransition::Reflect(Reflector& r) {
  r.Field("duration", duration);
  r.Field("rise", rise);
}

}  // namespace gl
