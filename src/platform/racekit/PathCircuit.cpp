/*
 * Turns the active child nodes into a closed smooth loop and answers questions by distance along
 * it. Build samples the curve into points_, sums up distances_ and lets BuildLookups derive the
 * per-segment tables; the position queries call Ensure, bring the distance into one lap with Wrap
 * and find the segment with SegmentAt. Segment i runs from point i to the next, wrapping at the
 * end, and distances_ has one entry more than points_, the last being the lap length. Moving nodes
 * does not reshape the path until Build runs again.
 */
#include "platform/racekit/PathCircuit.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace gl {
namespace {
constexpr float kMaxNodeCoordinate = 1e6f;  // metres
// Goes from p1 at t = 0 to p2 at t = 1, with p0 and p3 shaping the bend. At t = 0.5 it gives (-p0
// + 9 p1 + 9 p2 - p3) / 16, so 0, 10, 20, 30 give 15.
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                     const glm::vec3& p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.f * p1) + (-p0 + p2) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                 (-p0 + 3.f * p1 - 3.f * p2 + p3) * t3);
}
}  // namespace

void PathCircuit::Awake() { Build(); }

void PathCircuit::Build() {
  // Set even when the path turns out too short, so Ensure does not rebuild and warn at each query.
  built_ = true;
  lines_.clear();
  nodes_.clear();
  points_.clear();
  distances_.clear();
  for (auto& ch : gameObject()->children()) {
    if (!ch->activeSelf()) continue;
    glm::vec3 at = ch->transform().position();
    // Lengths summed over nodes this far out overflow to infinity and then to NaN distances,
    // which no lookup can turn into a segment.
    if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z) ||
        glm::max(glm::abs(at.x), glm::max(glm::abs(at.y), glm::abs(at.z))) > kMaxNodeCoordinate) {
      Log::Error("PathCircuit on " + gameObject()->path() + ": node " + ch->name +
                 " lies beyond ±" + std::to_string(int(kMaxNodeCoordinate)) + " m; it is left out");
      continue;
    }
    nodes_.emplace_back(ch.get());
  }
  int n = int(nodes_.size());
  if (n < 2) {
    Log::Warning("PathCircuit on " + gameObject()->path() + " has " + std::to_string(n) +
                 " active nodes; a path needs at least two");
    if (n == 1) points_.push_back(nodes_[0]->transform().position());
    // Keeps distances_ one longer than points_ here too, and its back() valid for totalLength and
    // Wrap.
    distances_ = {0.f};
    if (n == 1) distances_.push_back(0.f);
    BuildLookups();
    return;
  }
  std::vector<glm::vec3> p(n);
  for (int i = 0; i < n; ++i) p[i] = nodes_[i]->transform().position();
  // Each node yields this many samples, so node i sits at sample i * steps: with 4 steps node 2 is
  // sample 8. NodeDistance and NodeIndexBefore rely on this.
  int steps = std::max(1, smoothSteps);
  for (int i = 0; i < n; ++i)
    for (int s = 0; s < steps; ++s)
      points_.push_back(CatmullRom(p[(i + n - 1) % n], p[i], p[(i + 1) % n], p[(i + 2) % n],
                                   float(s) / float(steps)));
  distances_.push_back(0.f);
  for (size_t i = 0; i < points_.size(); ++i)
    distances_.push_back(distances_.back() +
                         glm::length(points_[(i + 1) % points_.size()] - points_[i]));
  BuildLookups();
}

void PathCircuit::BuildLookups() {
  int m = int(points_.size());
  spans_.resize(m);
  spanLength2_.resize(m);
  for (int i = 0; i < m; ++i) {
    spans_[i] = points_[(i + 1) % m] - points_[i];
    spanLength2_[i] = glm::dot(spans_[i], spans_[i]);
  }
  directions_.assign(m, glm::vec3(0.f));
  headings_.assign(m, glm::vec3(0.f));
  hasHeading_.assign(m, false);
  for (int i = 0; i < m; ++i) {
    glm::vec3 v = points_[(i + 1) % m] - points_[i];
    float len = glm::length(v);
    // A segment of no length keeps a zero direction, which DirectionAt and CurvatureAt test for.
    if (!(len > 0)) continue;
    directions_[i] = v / len;
    glm::vec3 flat = directions_[i];
    flat.y = 0;
    hasHeading_[i] = !(glm::length(flat) < 1e-4f);
    if (hasHeading_[i]) headings_[i] = glm::normalize(flat);
  }
  // Emptied with each build, as the angles depend on the headings. The size must stay a power of
  // two for the mask in TurnBetween.
  turns_.assign(1024, Turn{});
  bucketStart_.clear();
  bucketsPerMetre_ = 0;
  float len = distances_.back();
  // Leaves bucketStart_ empty, which sends SegmentAt to its full search.
  if (m < 2 || !(len > 0) || !std::isfinite(len)) return;
  int buckets = 2 * m;
  // With 4 segments over 100 m there are 8 buckets of 12.5 m; d = 30 falls in bucket 2, which
  // names the segment at 25 m.
  bucketsPerMetre_ = float(buckets) / len;
  bucketStart_.resize(buckets + 1);
  for (int k = 0; k <= buckets; ++k) {
    float at = float(k) / bucketsPerMetre_;
    auto it = std::upper_bound(distances_.begin(), distances_.end(), at);
    bucketStart_[k] = std::clamp(int(it - distances_.begin()) - 1, 0, m - 1);
  }
}

void PathCircuit::Ensure() {
  // Lets others query the path before its own Awake has run.
  if (!built_) Build();
}

const std::vector<float>& PathCircuit::distances() {
  Ensure();
  return distances_;
}
const std::vector<glm::vec3>& PathCircuit::samples() {
  Ensure();
  return points_;
}
float PathCircuit::totalLength() {
  Ensure();
  return distances_.back();
}
int PathCircuit::nodeCount() {
  Ensure();
  return int(nodes_.size());
}
GameObject* PathCircuit::Node(int i) {
  Ensure();
  return i >= 0 && i < int(nodes_.size()) ? nodes_[i].get() : nullptr;
}
float PathCircuit::NodeDistance(int node) {
  Ensure();
  // A node past the end gives 0, except nodeCount() itself, which gives the lap length.
  size_t k = size_t(std::max(node, 0)) * size_t(std::max(1, smoothSteps));
  return k < distances_.size() ? distances_[k] : 0.f;
}

float PathCircuit::Wrap(float d) {
  float len = distances_.back();
  if (!(len > 0) || !std::isfinite(d)) return 0;
  if (d >= 0 && d < len) return d;  // what fmod gives, without its cost: most asks are in the lap
  d = std::fmod(d, len);
  // On a 100 m lap 230 gives 30 and -5 gives 95.
  return d < 0 ? d + len : d;
}

int PathCircuit::SegmentAt(float d) {
  // Inside the loop the segment is the one whose span holds d, found by stepping from the
  // bucket's first; the ends and anything odd take the full search below.
  int m = int(points_.size());
  if (!bucketStart_.empty() && d >= distances_[0] && d < distances_[m]) {
    int k = std::clamp(int(d * bucketsPerMetre_), 0, int(bucketStart_.size()) - 1);
    int i = bucketStart_[k];
    while (i > 0 && distances_[i] > d) --i;
    while (i + 1 < m && distances_[i + 1] <= d) ++i;
    if (distances_[i] <= d && d < distances_[i + 1]) return i;
  }
  auto it = std::upper_bound(distances_.begin(), distances_.end(), d);
  int i = int(it - distances_.begin()) - 1;
  // A d equal to the lap length finds entry m, which has no segment, and is brought back to the
  // last one.
  return std::clamp(i, 0, std::max(0, int(points_.size()) - 1));
}

float PathCircuit::DistanceOf(const glm::vec3& world, float hint, float searchRange) {
  Ensure();
  int m = int(points_.size());
  if (m < 2) return 0;
  int first = 0, count = m;
  if (hint >= 0 && searchRange * 2 < distances_.back()) {
    first = SegmentAt(Wrap(hint - searchRange));
    int last = SegmentAt(Wrap(hint + searchRange));
    // Counts across the start line: from segment 38 to 2 of 40 is (2 - 38 + 40) % 40 + 1 = 5
    // segments.
    count = (last - first + m) % m + 1;
  }
  float best = 1e30f, bestD = 0;
  for (int k = 0; k < count; ++k) {
    int i = first + k < m ? first + k : first + k - m;
    const glm::vec3& a = points_[i];
    const glm::vec3& ab = spans_[i];
    float len2 = spanLength2_[i];
    float t = len2 > 0 ? std::clamp(glm::dot(world - a, ab) / len2, 0.f, 1.f) : 0.f;
    glm::vec3 q = a + ab * t;
    float dd = glm::dot(world - q, world - q);
    if (dd < best) {
      best = dd;
      bestD = distances_[i] + (distances_[i + 1] - distances_[i]) * t;
    }
  }
  return Wrap(bestD);
}

glm::vec3 PathCircuit::PositionAt(float d) {
  Ensure();
  int m = int(points_.size());
  if (m == 0) return transform().position();
  if (m == 1) return points_[0];
  d = Wrap(d);
  int i = SegmentAt(d);
  float seg = distances_[i + 1] - distances_[i];
  float t = seg > 0 ? (d - distances_[i]) / seg : 0.f;
  return points_[i] + (points_[(i + 1) % m] - points_[i]) * t;
}

glm::vec3 PathCircuit::DirectionAt(float d) {
  Ensure();
  int m = int(points_.size());
  if (m < 2) return transform().forward();
  int i = SegmentAt(Wrap(d));
  return directions_[i] != glm::vec3(0.f) ? directions_[i] : transform().forward();
}

float PathCircuit::TurnBetween(int i, int j) {
  // -1 marks a near-vertical segment with no heading; CurvatureAt turns it into 0.
  if (!hasHeading_[i] || !hasHeading_[j]) return -1;
  // Asked pairs are a few segments apart: the start picks the slot, the gap the one near it.
  Turn& t = turns_[(size_t(i) * 16 + size_t(j - i)) & (turns_.size() - 1)];
  // Pairs 100, 103 and 164, 167 both land in slot 579, so the stored pair must match before the
  // angle is reused.
  if (t.from != i || t.to != j) {
    t.from = i;
    t.to = j;
    t.angle = std::acos(std::clamp(glm::dot(headings_[i], headings_[j]), -1.f, 1.f));
  }
  return t.angle;
}

float PathCircuit::CurvatureAt(float d, float span) {
  Ensure();
  if (points_.size() >= 2) {
    int i = SegmentAt(Wrap(d - span * 0.5f)), j = SegmentAt(Wrap(d + span * 0.5f));
    // A segment of no length points where the path object faces, which can change.
    if (directions_[i] != glm::vec3(0.f) && directions_[j] != glm::vec3(0.f)) {
      float turn = TurnBetween(i, j);
      // A turn of 1.57 rad over 20 m gives 0.0785 per metre, a radius of about 12.7 m.
      return turn < 0 ? 0 : turn / std::max(span, 1e-3f);
    }
  }
  glm::vec3 a = DirectionAt(d - span * 0.5f), b = DirectionAt(d + span * 0.5f);
  a.y = b.y = 0;
  if (glm::length(a) < 1e-4f || glm::length(b) < 1e-4f) return 0;
  float c = std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.f, 1.f);
  return std::acos(c) / std::max(span, 1e-3f);
}

int PathCircuit::NodeIndexBefore(float d) {
  Ensure();
  if (nodes_.empty()) return -1;
  d = Wrap(d);
  int i = SegmentAt(d) / std::max(1, smoothSteps);
  return std::clamp(i, 0, int(nodes_.size()) - 1);
}
GameObject* PathCircuit::NodeBefore(float d) { return Node(NodeIndexBefore(d)); }

const RacingLine& PathCircuit::LineFor(float halfWidth) {
  // The key is the exact half width, and Build empties the cache because the lines depend on the
  // path.
  auto it = lines_.find(halfWidth);
  if (it == lines_.end()) {
    it = lines_.emplace(halfWidth, RacingLine()).first;
    it->second.Build(*this, halfWidth);
  }
  return it->second;
}

void PathCircuit::Reflect(Reflector& r) {
  r.Field("smoothSteps", smoothSteps);
  r.Field("lineReach", lineReach);
  r.Method("Build", &PathCircuit::Build);
}

}  // namespace gl
