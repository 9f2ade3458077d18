#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/racekit/PathCircuit.h"
#include "platform/racekit/RacingLine.h"

using namespace gl;

namespace {

// A stadium: two 120 m straights joined by half circles of 30 m radius, run anticlockwise seen
// from above, so every bend turns the same way and its inside is known.
PathCircuit* Stadium(Engine& e) {
  GameObject* root = e.CreateGameObject("Path");
  int n = 0;
  auto node = [&](float x, float z) {
    e.CreateGameObject("N" + std::to_string(n++), root)->transform().setPosition({x, 0, z});
  };
  for (int i = 0; i < 6; ++i) node(-60 + 24.f * float(i), -30);
  for (int i = 1; i < 8; ++i) {
    float a = -1.5707963f + 3.1415927f * float(i) / 8;
    node(60 + 30 * std::cos(a), 30 * std::sin(a));
  }
  for (int i = 0; i < 6; ++i) node(60 - 24.f * float(i), 30);
  for (int i = 1; i < 8; ++i) {
    float a = 1.5707963f + 3.1415927f * float(i) / 8;
    node(-60 + 30 * std::cos(a), 30 * std::sin(a));
  }
  auto* path = root->AddComponent<PathCircuit>();
  path->Build();
  return path;
}

}  // namespace

// The line stays within its width of the path, hugs the inside of the bends and so goes round
// shorter than the path; with no width it is the path itself.
TEST(RacingLine, TakesTheShorterWayRoundWithinTheWidth) {
  Engine e;
  PathCircuit* path = Stadium(e);
  const float len = path->totalLength();
  RacingLine centre, wide;
  centre.Build(*path, 0);
  wide.Build(*path, 5);
  ASSERT_FALSE(wide.empty());

  float lineLength = 0, apex = 0;
  glm::vec3 last{};
  for (float d = 0; d <= len; d += 1.f) {
    EXPECT_FLOAT_EQ(centre.OffsetAt(d), 0.f) << d;
    EXPECT_LE(std::abs(wide.OffsetAt(d)), 5.f + 1e-3f) << d;
    glm::vec3 dir = path->DirectionAt(d);
    glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), dir));
    glm::vec3 at = path->PositionAt(d) + right * wide.OffsetAt(d);
    if (d > 0) lineLength += glm::length(at - last);
    last = at;
    // Mid-bend the inside is toward the bend's centre: left of the direction of travel.
    glm::vec3 onPath = path->PositionAt(d);
    if (std::abs(onPath.z) < 3 && std::abs(onPath.x) > 80) apex = std::max(apex, -wide.OffsetAt(d));
  }
  EXPECT_GT(apex, 4.f);
  // Two half circles 5 m further in are 2 pi 5 m shorter; the straights' ends add a little.
  EXPECT_LT(lineLength, len - 25.f);
  EXPECT_NEAR(centre.CurvatureAt(60), 0.f, 1e-4f);  // mid-straight
  // Distances wrap round the loop like the path's own.
  EXPECT_NEAR(wide.OffsetAt(-10), wide.OffsetAt(len - 10), 1e-4f);
}

// Too few samples to shape a line leaves it empty, and an empty line reads as the path.
// A forward run of lookups that carries its place gives what each lookup alone gives, across
// the end of the lap and at odd steps; the path shares one line per width.
TEST(RacingLine, RunsOfLookupsMatchSingleOnes) {
  Engine e;
  PathCircuit* path = Stadium(e);
  const RacingLine& line = path->LineFor(5);
  EXPECT_EQ(&line, &path->LineFor(5));
  EXPECT_NE(&line, &path->LineFor(0));
  float lap = path->totalLength();
  for (float from : {0.f, lap * 0.5f, lap - 7.f, -3.f}) {
    size_t cursor = RacingLine::kNoCursor;
    for (float s = 0; s < 120.f; s += 3.7f)
      ASSERT_EQ(line.CurvatureAt(from + s, cursor), line.CurvatureAt(from + s)) << from + s;
  }
}

TEST(RacingLine, EmptyPathGivesAnEmptyLine) {
  Engine e;
  auto* path = e.CreateGameObject("Path")->AddComponent<PathCircuit>();
  path->Build();
  RacingLine line;
  line.Build(*path, 5);
  EXPECT_TRUE(line.empty());
  EXPECT_EQ(line.OffsetAt(12), 0.f);
  EXPECT_EQ(line.CurvatureAt(12), 0.f);
}
