#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace gl {

// One object's recorded movement. It is given the pose of every physics step and keeps only
// the poses that playback needs: a pose is dropped while the straight line (and the spherical
// turn) between its neighbours passes within `tolerance` of it and of every step in between,
// so a car is kept densely where it bumps, turns hard or is hit, and sparsely on a smooth
// line. Each kept pose takes 20 bytes: the position to a millimetre, the rotation as its three
// smallest quaternion components in 10 bits each (about a tenth of a degree) and its step.
class PoseTrack {
 public:
  struct Packed {
    int32_t x = 0, y = 0, z = 0;
    uint32_t rotation = 0;
  };

  float stepTime = 1.f / 120.f;  // seconds between two recorded steps
  float tolerance = 0.01f;       // metres playback may stray from a recorded step
  float angleTolerance = 0.5f;   // degrees, likewise
  uint32_t maxGap = 60;          // steps between kept poses at most

  void Clear();
  // The next step's pose.
  void Record(const glm::vec3& position, const glm::quat& rotation);
  // Keeps the last recorded step; call when the recording ends.
  void Finish();
  // Steps recorded so far.
  uint32_t steps() const { return step_; }
  // Poses kept.
  size_t size() const { return poses_.size(); }
  bool empty() const { return poses_.empty(); }
  // Seconds from the first kept pose to the last.
  float duration() const;
  // The pose t seconds after the first step: the position linear and the rotation spherical
  // between the kept poses around t, held at the first before 0 and at the last after the end.
  // False when nothing is kept.
  bool Sample(float t, glm::vec3& position, glm::quat& rotation) const;
  // Memory the kept poses hold, in bytes.
  size_t bytes() const {
    return poses_.capacity() * sizeof(Packed) + at_.capacity() * sizeof(uint32_t);
  }
  void ShrinkToFit();
  // Forgets every step before `step` and counts steps from there: the pose at `step` becomes
  // the first, at step 0. Nothing changes when `step` is not inside what is kept.
  void DropBefore(uint32_t step);

  const std::vector<Packed>& poses() const { return poses_; }
  // The step each kept pose was recorded at, rising.
  const std::vector<uint32_t>& poseSteps() const { return at_; }
  // A track read back from a file; false (and nothing set) when the steps do not rise.
  bool SetPoses(std::vector<Packed> poses, std::vector<uint32_t> steps);

  static Packed Pack(const glm::vec3& position, const glm::quat& rotation);
  static glm::vec3 UnpackPosition(const Packed& p);
  static glm::quat UnpackRotation(uint32_t bits);

 private:
  struct Step {
    glm::vec3 position;
    glm::quat rotation;
    uint32_t step;
  };
  void Keep(const Step& s);
  // Whether every pending step lies close enough to the line from the last kept pose to `end`.
  bool Fits(const Step& end) const;

  std::vector<Packed> poses_;
  std::vector<uint32_t> at_;
  // Steps since the last kept pose, the latest last; the latest is the candidate to keep next.
  std::vector<Step> pending_;
  uint32_t step_ = 0;
};

}  // namespace gl
