#pragma once
#include <glm/glm.hpp>
#include <map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/PathSource.h"
#include "platform/core/Reflect.h"
#include "platform/racekit/RacingLine.h"

namespace gl {

// The race path: the active children of this object, in order, joined into a closed loop and
// smoothed. Distances run from the first node (the start line) forward round the loop.
class PathCircuit : public Component, public PathSource {
 public:
  int smoothSteps = 8;  // samples per node-to-node segment; 1 keeps the straight segments
  // How far, metres, a driver's racing line and passes may stray either side of the path: the
  // road's half width on a circuit, 0 on a course of gates that must be driven through.
  float lineReach = 6.f;

  // Rebuilds from the current children.
  void Build();
  // Cumulative distance at each sample; the last entry is back at the start: the total length.
  const std::vector<float>& distances();
  float totalLength();
  // A road drawn along the circuit follows the loop its drivers follow.
  std::vector<glm::vec3> RoadLine() override { return samples(); }
  // The smoothed loop in world space, one sample per entry of distances() but the last.
  const std::vector<glm::vec3>& samples();
  int nodeCount();
  // Distance along the path of the first sample of each node.
  float NodeDistance(int node);
  GameObject* Node(int index);

  // The distance along the path of the nearest point to a world position. With a hint (the
  // last known distance) only the path within searchRange of it is searched.
  float DistanceOf(const glm::vec3& world, float hint = -1, float searchRange = 40.f);
  glm::vec3 PositionAt(float distance);
  glm::vec3 DirectionAt(float distance);
  // Turning per metre (radians) around a distance, over the given span.
  float CurvatureAt(float distance, float span = 8.f);
  // The node last passed at a distance (its index); -1 when there are no nodes.
  int NodeIndexBefore(float distance);
  GameObject* NodeBefore(float distance);

  // The racing line of a half width round this path, drawn the first time it is asked for and
  // shared by every driver on the path until the path is rebuilt.
  const RacingLine& LineFor(float halfWidth);

  void Awake() override;
  void Reflect(Reflector& r) override;

 private:
  std::map<float, RacingLine> lines_;
  void Ensure();
  float Wrap(float d);
  int SegmentAt(float d);
  void BuildLookups();
  // The horizontal turn in radians from segment i to segment j; negative when either runs
  // (nearly) straight up or down and has no heading.
  float TurnBetween(int i, int j);

  bool built_ = false;
  std::vector<Ref<GameObject>> nodes_;
  std::vector<glm::vec3> points_;  // loop samples; segment i runs from point i to point i+1
  std::vector<float> distances_;   // points_.size() + 1 entries

  // Drivers ask for directions and bends many times a step; what depends only on a segment
  // is worked out once, with the same arithmetic the lookups used, so answers are unchanged.
  std::vector<glm::vec3> spans_;       // segment i's vector from its start to its end
  std::vector<float> spanLength2_;     // its squared length
  std::vector<glm::vec3> directions_;  // unit; zero for a segment of no length
  std::vector<glm::vec3> headings_;    // the direction made horizontal and unit
  std::vector<bool> hasHeading_;
  // The segment at the start of each bucket of distance, where the search for a segment
  // starts: a step or two forward instead of a search of the whole loop.
  std::vector<int> bucketStart_;
  float bucketsPerMetre_ = 0;
  struct Turn {
    int from = -1, to = -1;
    float angle = 0;
  };
  std::vector<Turn> turns_;  // a small cache, indexed by a hash of the segment pair
};

}  // namespace gl
