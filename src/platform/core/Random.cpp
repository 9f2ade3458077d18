/*
 * Produces pseudo-random numbers from four shared words: InitState fills them, NextU32 advances
 * them, and the ranged, float and sphere draws go through NextU32, so the order of calls decides
 * the results.
 */
#include "platform/core/Random.h"

namespace gl {
namespace {
uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x7F4A7C15u};
uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void Random::InitState(uint64_t seed) {
  uint64_t x = seed;
  uint64_t a = splitmix(x), b = splitmix(x);
  s[0] = uint32_t(a);
  s[1] = uint32_t(a >> 32);
  s[2] = uint32_t(b);
  s[3] = uint32_t(b >> 32);
  // An all-zero state would stay zero forever, as each step only xors, shifts and rotates the
  // words.
  if (!(s[0] | s[1] | s[2] | s[3])) s[0] = 1;
}

uint32_t Random::NextU32() {
  uint32_t result = rotl(s[1] * 5, 7) * 9;
  uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = rotl(s[3], 11);
  return result;
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // 64-bit maths holds even the widest span; for 0 to 10, a draw of 0x80000000 scales to 5.
  uint64_t span = uint64_t(int64_t(max) - int64_t(min));
  return int(int64_t(min) + int64_t((uint64_t(NextU32()) * span) >> 32));
}

float Random::value() { return float(NextU32() >> 8) / float((1u << 24) - 1); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

glm::vec3 Random::insideUnitSphere() {
  // Points outside the sphere are redrawn, so the number of draws used varies.
  for (;;) {
    glm::vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
    if (glm::dot(p, p) <= 1.f) return p;
  }
}

}  // namespace gl
