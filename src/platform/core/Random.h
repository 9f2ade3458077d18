#pragma once
#include <cstdint>
#include <glm/glm.hpp>

namespace gl {

// The one seeded generator of a run (--seed). Small and fast (xoshiro128**-style), and
// identical on every platform so seeded runs replay.
class Random {
 public:
  static void InitState(uint64_t seed);
  // Whole numbers in [min, max); max <= min returns min.
  static int Range(int min, int max);
  // Inclusive on both ends.
  static float Range(float min, float max);
  static float value();
  static glm::vec3 insideUnitSphere();
  static uint32_t NextU32();
};

}  // namespace gl
