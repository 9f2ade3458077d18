#include "platform/racekit/RacingLine.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "platform/racekit/PathCircuit.h"

namespace gl {
namespace {
// Relaxation sweeps: each pulls every point toward the middle of its neighbours, which
// shortens the line as far as the road allows. A bend tens of samples long needs hundreds.
constexpr int kSweeps = 600;
// Samples either side over which the line's curvature is read, about 8 m of path.
constexpr int kCurvatureSpan = 1;
}  // namespace

void RacingLine::Build(PathCircuit& path, float halfWidth) {
  at_.clear();
  offset_.clear();
  curvature_.clear();
  bucket_.clear();
  const std::vector<glm::vec3>& pts = path.samples();
  const std::vector<float>& dist = path.distances();
  const size_t n = pts.size();
  if (n < 2 * kCurvatureSpan + 1 || dist.size() != n + 1) return;
  length_ = dist.back();
  at_.assign(dist.begin(), dist.end() - 1);
  bucket_.resize(size_t(length_ / kBucket) + 1);
  for (size_t b = 0, i = 0; b < bucket_.size(); ++b) {
    while (i < at_.size() && at_[i] <= float(b) * kBucket) ++i;
    bucket_[b] = unsigned(i);
  }
  auto wrap = [n](size_t i, int by) { return (i + n + size_t(by + int(n))) % n; };
  std::vector<glm::vec3> right(n);
  for (size_t i = 0; i < n; ++i) {
    glm::vec3 d = pts[wrap(i, 1)] - pts[wrap(i, -1)];
    d.y = 0;
    right[i] = glm::length(d) > 1e-4f ? glm::normalize(glm::cross(glm::vec3(0, 1, 0), d))
                                      : glm::vec3(1, 0, 0);
  }
  offset_.assign(n, 0.f);
  auto point = [&](size_t i) { return pts[i] + right[i] * offset_[i]; };
  if (halfWidth > 0)
    for (int sweep = 0; sweep < kSweeps; ++sweep)
      for (size_t i = 0; i < n; ++i) {
        glm::vec3 mid = 0.5f * (point(wrap(i, -1)) + point(wrap(i, 1)));
        offset_[i] = std::clamp(glm::dot(mid - pts[i], right[i]), -halfWidth, halfWidth);
      }
  curvature_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    glm::vec3 a = point(i) - point(wrap(i, -kCurvatureSpan));
    glm::vec3 b = point(wrap(i, kCurvatureSpan)) - point(i);
    a.y = b.y = 0;
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-3f || lb < 1e-3f) {
      curvature_[i] = 0;
      continue;
    }
    float c = std::clamp(glm::dot(a, b) / (la * lb), -1.f, 1.f);
    curvature_[i] = std::acos(c) / (0.5f * (la + lb));
  }
}

float RacingLine::Sample(const std::vector<float>& values, float d, size_t* cursor) const {
  if (at_.empty() || length_ <= 0) return 0;
  d = std::fmod(d, length_);
  if (d < 0) d += length_;
  // The first sample past d, as upper_bound would find it: walked to from the cursor when it is
  // not past d already (the run wrapped round the lap), else from d's bucket.
  size_t hi = cursor && *cursor <= at_.size() && (*cursor == 0 || at_[*cursor - 1] <= d) ? *cursor
              : bucket_.empty()                                                          ? 0
                                : bucket_[std::min(size_t(d / kBucket), bucket_.size() - 1)];
  while (hi < at_.size() && at_[hi] <= d) ++hi;
  while (hi > 0 && at_[hi - 1] > d) --hi;  // a bucket found past d by rounding
  if (cursor) *cursor = hi;
  size_t lo = hi == 0 ? at_.size() - 1 : hi - 1;
  size_t next = hi % at_.size();
  float from = at_[lo], to = hi < at_.size() ? at_[hi] : length_;
  float t = to > from ? std::clamp((d - from) / (to - from), 0.f, 1.f) : 0.f;
  return values[lo] + (values[next] - values[lo]) * t;
}

float RacingLine::OffsetAt(float d) const { return Sample(offset_, d); }
float RacingLine::CurvatureAt(float d) const { return Sample(curvature_, d); }
float RacingLine::CurvatureAt(float d, size_t& cursor) const {
  return Sample(curvature_, d, &cursor);
}

}  // namespace gl
