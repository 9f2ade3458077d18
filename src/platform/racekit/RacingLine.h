#pragma once
#include <cstddef>
#include <vector>

namespace gl {

class PathCircuit;

// A line round a circuit that uses the width of the road: the shortest way round within it,
// cutting in to the inside of each bend and straight across the wiggles between bends. On a
// loop of bends all one way it hugs the inside, shorter but no wider than the path; its speed
// comes from its own curvature, never the path's. Built once from the path; distances are the
// path's.
class RacingLine {
 public:
  // halfWidth: metres either side of the path the line may use; 0 keeps to the path.
  void Build(PathCircuit& path, float halfWidth);
  bool empty() const { return at_.empty(); }
  // Metres to the right of the path at a distance along it.
  float OffsetAt(float distance) const;
  // Turning per metre (radians) of the line around a distance.
  float CurvatureAt(float distance) const;
  // The same for a run of distances going forward: `cursor` (start it at kNoCursor) carries
  // where the last one was found, so each next lookup walks on from there.
  static constexpr size_t kNoCursor = size_t(-1);
  float CurvatureAt(float distance, size_t& cursor) const;

 private:
  float Sample(const std::vector<float>& values, float distance, size_t* cursor = nullptr) const;

  float length_ = 0;
  std::vector<float> at_;  // path distance of each sample
  // For each kBucket metres of path, the first sample at or past its start: a lookup walks on
  // from there instead of searching the whole lap (drivers sample the line dozens of times a
  // step).
  static constexpr float kBucket = 2.f;
  std::vector<unsigned> bucket_;
  std::vector<float> offset_, curvature_;
};

}  // namespace gl
