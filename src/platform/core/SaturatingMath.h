#pragma once
#include <cstdint>
#include <limits>

namespace gl {

// Stored counters are 32-bit and a player can push one to either end (a bonus pressed often
// enough, a hand-edited store); past an end they stay there instead of wrapping to the other
// sign, where a balance or a level count would read as lost.
constexpr int32_t SaturatingAdd(int32_t a, int32_t b) {
  int64_t sum = int64_t{a} + b;
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}

}  // namespace gl
