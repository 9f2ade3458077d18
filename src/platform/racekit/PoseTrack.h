#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace gl {

// One object's recorded movement: a pose every `interval` seconds, quantised to 16 bytes (the
// position to a millimetre, the rotation as its three smallest quaternion components in 10 bits
// each, about a tenth of a degree). Replays and ghosts store nothing else.
class PoseTrack {
 public:
  struct Packed {
    int32_t x = 0, y = 0, z = 0;
    uint32_t rotation = 0;
  };

  float interval = 0.05f;  // seconds between poses

  void Clear() { poses_.clear(); }
  void Add(const glm::vec3& position, const glm::quat& rotation);
  size_t size() const { return poses_.size(); }
  bool empty() const { return poses_.empty(); }
  // Seconds from the first pose to the last.
  float duration() const;
  // The pose t seconds after the first: the position linear and the rotation spherical between
  // the two poses around t, held at the first before 0 and at the last after the end. False
  // when nothing is recorded.
  bool Sample(float t, glm::vec3& position, glm::quat& rotation) const;
  // Memory the poses hold, in bytes.
  size_t bytes() const { return poses_.capacity() * sizeof(Packed); }
  void ShrinkToFit() { poses_.shrink_to_fit(); }
  const std::vector<Packed>& poses() const { return poses_; }
  void SetPoses(std::vector<Packed> poses) { poses_ = std::move(poses); }

  static Packed Pack(const glm::vec3& position, const glm::quat& rotation);
  static glm::vec3 UnpackPosition(const Packed& p);
  static glm::quat UnpackRotation(uint32_t bits);

 private:
  std::vector<Packed> poses_;
};

}  // namespace gl
