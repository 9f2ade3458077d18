#include "platform/racekit/PoseTrack.h"

#include <algorithm>
#include <cmath>

namespace gl {
namespace {

constexpr float kMillimetres = 1000.f;
// The three smaller components of a unit quaternion lie within ±1/sqrt(2).
constexpr float kSmallest = 0.70710678f;
constexpr uint32_t kSteps = 1023;

int32_t QuantisePosition(float v) {
  if (!std::isfinite(v)) return 0;
  double mm = std::round(double(v) * kMillimetres);
  return static_cast<int32_t>(std::clamp(mm, -2147483647.0, 2147483647.0));
}

uint32_t QuantiseComponent(float c) {
  float u = (std::clamp(c, -kSmallest, kSmallest) + kSmallest) / (2 * kSmallest);
  return static_cast<uint32_t>(std::lround(u * kSteps));
}

float ComponentOf(uint32_t bits) { return float(bits) / kSteps * (2 * kSmallest) - kSmallest; }

}  // namespace

PoseTrack::Packed PoseTrack::Pack(const glm::vec3& position, const glm::quat& rotation) {
  Packed p;
  p.x = QuantisePosition(position.x);
  p.y = QuantisePosition(position.y);
  p.z = QuantisePosition(position.z);
  glm::quat q = rotation;
  float len = glm::length(q);
  q = std::isfinite(len) && len > 1e-6f ? q / len : glm::quat(1, 0, 0, 0);
  float c[4] = {q.x, q.y, q.z, q.w};
  int largest = 0;
  for (int i = 1; i < 4; ++i)
    if (std::abs(c[i]) > std::abs(c[largest])) largest = i;
  // q and -q are the same rotation: keep the largest positive so it can be rebuilt from the rest.
  float sign = c[largest] < 0 ? -1.f : 1.f;
  uint32_t bits = uint32_t(largest) << 30;
  int shift = 20;
  for (int i = 0; i < 4; ++i) {
    if (i == largest) continue;
    bits |= QuantiseComponent(c[i] * sign) << shift;
    shift -= 10;
  }
  p.rotation = bits;
  return p;
}

glm::vec3 PoseTrack::UnpackPosition(const Packed& p) {
  return glm::vec3(float(p.x), float(p.y), float(p.z)) / kMillimetres;
}

glm::quat PoseTrack::UnpackRotation(uint32_t bits) {
  int largest = int(bits >> 30);
  float c[4];
  float sum = 0;
  int shift = 20;
  for (int i = 0; i < 4; ++i) {
    if (i == largest) continue;
    c[i] = ComponentOf((bits >> shift) & kSteps);
    sum += c[i] * c[i];
    shift -= 10;
  }
  c[largest] = std::sqrt(std::max(0.f, 1.f - sum));
  return glm::normalize(glm::quat(c[3], c[0], c[1], c[2]));
}

void PoseTrack::Add(const glm::vec3& position, const glm::quat& rotation) {
  poses_.push_back(Pack(position, rotation));
}

float PoseTrack::duration() const {
  return poses_.size() < 2 ? 0.f : float(poses_.size() - 1) * interval;
}

bool PoseTrack::Sample(float t, glm::vec3& position, glm::quat& rotation) const {
  if (poses_.empty()) return false;
  float at = interval > 0 && std::isfinite(t) ? std::max(t, 0.f) / interval : 0.f;
  size_t i = static_cast<size_t>(at);
  if (i + 1 >= poses_.size()) {
    position = UnpackPosition(poses_.back());
    rotation = UnpackRotation(poses_.back().rotation);
    return true;
  }
  float f = at - float(i);
  const Packed& a = poses_[i];
  const Packed& b = poses_[i + 1];
  position = glm::mix(UnpackPosition(a), UnpackPosition(b), f);
  // slerp takes the short way round even when the two were stored with opposite signs.
  rotation = glm::slerp(UnpackRotation(a.rotation), UnpackRotation(b.rotation), f);
  return true;
}

}  // namespace gl
