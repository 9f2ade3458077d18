#include "platform/render/TyreMarks.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace gl {

void TyreMarks::Mark(int wheel, glm::vec3 point, glm::vec3 normal, float strength) {
  if (wheel < 0 || wheel >= kWheels || maxQuads <= 0) return;
  Stroke& s = strokes_[size_t(wheel)];
  glm::vec3 n = glm::length(normal) > 1e-4f ? glm::normalize(normal) : glm::vec3(0, 1, 0);
  // Just above the ground so the stroke never fights it for depth.
  glm::vec3 p = point + n * 0.03f;
  if (!s.down) {
    s = {true, false, p, p, p};
    return;
  }
  glm::vec3 step = p - s.point;
  float len = glm::length(step);
  if (len < minStep) return;
  // A wheel that jumped (a respawn, a teleport) starts afresh instead of striping the track.
  if (len > 4.f) {
    s = {true, false, p, p, p};
    return;
  }
  glm::vec3 side = glm::cross(n, step / len);
  side = glm::length(side) > 1e-4f ? glm::normalize(side) * (width * 0.5f) : glm::vec3(0);
  glm::vec3 left = p - side, right = p + side;
  // A stroke's first quad starts square; later ones continue from the last quad's end, so a
  // curve has no gaps.
  bool fresh = !s.joined;
  Quad q{{fresh ? s.point - side : s.left, fresh ? s.point + side : s.right, right, left},
         std::clamp(strength, 0.f, 1.f),
         Time::time()};
  if (int(ring_.size()) < maxQuads) {
    ring_.push_back(q);
  } else {
    if (int(ring_.size()) > maxQuads) ring_.resize(size_t(maxQuads));
    head_ %= ring_.size();
    ring_[head_] = q;
    head_ = (head_ + 1) % ring_.size();
  }
  s = {true, true, p, left, right};
}

void TyreMarks::Lift(int wheel) {
  if (wheel >= 0 && wheel < kWheels) strokes_[size_t(wheel)].down = false;
}

void TyreMarks::Clear() {
  ring_.clear();
  head_ = 0;
  strokes_ = {};
}

float TyreMarks::Opacity(const Quad& q) const {
  if (fadeTime <= 0) return 0;
  float k = 1 - (Time::time() - q.born) / fadeTime;
  return std::clamp(k, 0.f, 1.f) * q.strength;
}

int TyreMarks::liveQuads() const {
  return int(
      std::count_if(ring_.begin(), ring_.end(), [this](const Quad& q) { return Opacity(q) > 0; }));
}

void TyreMarks::Reflect(Reflector& r) {
  r.Field("maxQuads", maxQuads);
  r.Field("width", width);
  r.Field("fadeTime", fadeTime);
  r.Field("minStep", minStep);
  r.Field("color", color);
}

}  // namespace gl
