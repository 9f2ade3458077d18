#include "platform/racekit/PoseTrack.h"

#include <algorithm>
#include <cmath>

namespace gl {
namespace {

constexpr float kMillimetres = 1000.f;
// The three smaller components of a unit quaternion lie within ±1/sqrt(2).
constexpr float kSmallest = 0.70710678f;
constexpr uint32_t kSteps = 1023;

// glm::slerp between two fixed ends at many fractions: what depends only on the ends (the
// angle between them, an arc cosine) is worked out once, and each fraction the way glm::slerp
// works it, so the results are the same to the bit.
struct Turn {
  glm::quat from, to;
  float angle = 0, sinAngle = 0;
  bool linear = false;

  Turn(const glm::quat& x, const glm::quat& y) : from(x), to(y) {
    float cosTheta = glm::dot(x, y);
    if (cosTheta < 0.f) {
      to = -y;
      cosTheta = -cosTheta;
    }
    linear = cosTheta > 1.f - glm::epsilon<float>();
    if (linear) return;
    angle = std::acos(cosTheta);
    sinAngle = std::sin(angle);
  }
  glm::quat At(float a) const {
    if (linear)
      return glm::quat(glm::mix(from.w, to.w, a), glm::mix(from.x, to.x, a),
                       glm::mix(from.y, to.y, a), glm::mix(from.z, to.z, a));
    return (std::sin((1.f - a) * angle) * from + std::sin(a * angle) * to) / sinAngle;
  }
};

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

void PoseTrack::Clear() {
  poses_.clear();
  at_.clear();
  pending_.clear();
  step_ = 0;
}

void PoseTrack::ShrinkToFit() {
  poses_.shrink_to_fit();
  at_.shrink_to_fit();
  pending_.shrink_to_fit();
}

void PoseTrack::Keep(const Step& s) {
  poses_.push_back(Pack(s.position, s.rotation));
  at_.push_back(s.step);
}

bool PoseTrack::Fits(const Step& end) const {
  // Against the kept pose as playback will see it, quantised.
  glm::vec3 a = UnpackPosition(poses_.back());
  glm::quat qa = UnpackRotation(poses_.back().rotation);
  float span = float(end.step - at_.back());
  float cosTolerance = std::cos(glm::radians(angleTolerance) * 0.5f);
  Turn turn(qa, end.rotation);
  for (const Step& b : pending_) {
    float f = float(b.step - at_.back()) / span;
    if (glm::distance(glm::mix(a, end.position, f), b.position) > tolerance) return false;
    if (std::abs(glm::dot(turn.At(f), b.rotation)) < cosTolerance) return false;
  }
  return true;
}

void PoseTrack::Record(const glm::vec3& position, const glm::quat& rotation) {
  Step s{position, glm::normalize(rotation), step_++};
  if (poses_.empty()) {
    Keep(s);
    return;
  }
  // The candidate before this step must be kept when the line from the last kept pose to this
  // step would miss any step between them, or the gap grows too long.
  if (!pending_.empty() && (s.step - at_.back() > maxGap || !Fits(s))) {
    Keep(pending_.back());
    pending_.clear();
  }
  pending_.push_back(s);
}

void PoseTrack::Finish() {
  if (!pending_.empty()) Keep(pending_.back());
  pending_.clear();
}

void PoseTrack::DropBefore(uint32_t step) {
  if (step == 0 || at_.empty() || step > at_.back()) return;
  glm::vec3 position;
  glm::quat rotation;
  Sample(float(step) * stepTime, position, rotation);
  // The first kept pose at or after the cut; the one before it becomes the pose at the cut.
  size_t keep = size_t(std::lower_bound(at_.begin(), at_.end(), step) - at_.begin());
  if (at_[keep] != step) {
    --keep;
    poses_[keep] = Pack(position, rotation);
    at_[keep] = step;
  }
  poses_.erase(poses_.begin(), poses_.begin() + std::ptrdiff_t(keep));
  at_.erase(at_.begin(), at_.begin() + std::ptrdiff_t(keep));
  for (uint32_t& a : at_) a -= step;
  for (Step& p : pending_) p.step -= step;
  step_ -= step;
}

float PoseTrack::duration() const { return at_.empty() ? 0.f : float(at_.back()) * stepTime; }

bool PoseTrack::SetPoses(std::vector<Packed> poses, std::vector<uint32_t> steps) {
  if (poses.size() != steps.size()) return false;
  for (size_t i = 1; i < steps.size(); ++i)
    if (steps[i] <= steps[i - 1]) return false;
  poses_ = std::move(poses);
  at_ = std::move(steps);
  pending_.clear();
  step_ = at_.empty() ? 0 : at_.back() + 1;
  return true;
}

bool PoseTrack::Sample(float t, glm::vec3& position, glm::quat& rotation) const {
  if (poses_.empty()) return false;
  float at = stepTime > 0 && std::isfinite(t) ? std::max(t, 0.f) / stepTime : 0.f;
  // The first kept pose after `at`; playback runs between it and the one before.
  auto next = std::upper_bound(at_.begin(), at_.end(), at,
                               [](float v, uint32_t step) { return v < float(step); });
  if (next == at_.end() || next == at_.begin()) {
    const Packed& p = next == at_.end() ? poses_.back() : poses_.front();
    position = UnpackPosition(p);
    rotation = UnpackRotation(p.rotation);
    return true;
  }
  size_t i = size_t(next - at_.begin());
  const Packed& a = poses_[i - 1];
  const Packed& b = poses_[i];
  float f = (at - float(at_[i - 1])) / float(at_[i] - at_[i - 1]);
  position = glm::mix(UnpackPosition(a), UnpackPosition(b), f);
  // slerp takes the short way round even when the two were stored with opposite signs.
  rotation = glm::slerp(UnpackRotation(a.rotation), UnpackRotation(b.rotation), f);
  return true;
}

}  // namespace gl
