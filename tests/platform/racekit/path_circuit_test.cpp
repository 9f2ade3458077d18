#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/racekit/PathCircuit.h"

using namespace gl;

// A 100 x 50 rectangle with straight segments, so every distance is known exactly.
TEST(PathCircuit, DistancesPositionsAndWrapAtTheStartLine) {
  Engine e;
  GameObject* root = e.CreateGameObject("Path");
  const glm::vec3 corners[] = {{0, 0, 0}, {100, 0, 0}, {100, 0, 50}, {0, 0, 50}};
  for (int i = 0; i < 4; ++i)
    e.CreateGameObject("N" + std::to_string(i), root)->transform().setPosition(corners[i]);
  GameObject* hidden = e.CreateGameObject("Off", root);
  hidden->transform().setPosition({500, 0, 500});
  hidden->SetActive(false);  // inactive nodes are not part of the path
  auto* path = root->AddComponent<PathCircuit>();
  path->smoothSteps = 1;
  path->Build();
  ASSERT_EQ(path->nodeCount(), 4);
  EXPECT_FLOAT_EQ(path->totalLength(), 300.f);
  EXPECT_FLOAT_EQ(path->distances().back(), 300.f);
  EXPECT_FLOAT_EQ(path->NodeDistance(2), 150.f);

  struct Case {
    glm::vec3 at;
    float hint, distance;
  } cases[] = {
      {{30, 0, 2}, -1, 30},      // beside the first straight
      {{102, 0, 20}, 100, 120},  // beside the second, searched near a hint
      {{0, 0, 1}, 290, 299},     // just before the line: nearly a lap
      {{1, 0, -1}, 299, 1},      // just after it: a new lap begins
  };
  for (auto& c : cases) EXPECT_NEAR(path->DistanceOf(c.at, c.hint), c.distance, 1e-3f) << c.at.x;

  EXPECT_NEAR(glm::length(path->PositionAt(120) - glm::vec3(100, 0, 20)), 0, 1e-3f);
  EXPECT_NEAR(glm::length(path->PositionAt(420) - glm::vec3(100, 0, 20)), 0, 1e-3f);  // wraps
  EXPECT_NEAR(glm::length(path->PositionAt(-10) - glm::vec3(0, 0, 10)), 0, 1e-3f);
  EXPECT_NEAR(glm::length(path->DirectionAt(120) - glm::vec3(0, 0, 1)), 0, 1e-4f);
  EXPECT_EQ(path->NodeBefore(120)->name, "N1");
  EXPECT_EQ(path->NodeBefore(299)->name, "N3");
  EXPECT_EQ(path->NodeIndexBefore(0), 0);

  // Smoothed, the loop rounds the corners and still passes through the nodes.
  path->smoothSteps = 8;
  path->Build();
  EXPECT_NE(path->totalLength(), 300.f);
  EXPECT_EQ(path->distances().size(), 33u);
  EXPECT_NEAR(glm::length(path->PositionAt(path->NodeDistance(2)) - corners[2]), 0, 1e-3f);
}

// A node so far out that lengths overflow would turn every distance into NaN; it is left out
// with a named line, and a NaN or infinite distance asked for reads as the start line.
TEST(PathCircuit, FarNodesAreLeftOutAndNonFiniteDistancesWrapToTheStart) {
  Engine e;
  GameObject* root = e.CreateGameObject("Path");
  const glm::vec3 nodes[] = {{0, 0, 0}, {3e38f, 0, 0}, {100, 0, 0}, {100, 0, 50}, {0, 0, 50}};
  for (int i = 0; i < 5; ++i)
    e.CreateGameObject("N" + std::to_string(i), root)->transform().setPosition(nodes[i]);
  LogCapture log;
  auto* path = root->AddComponent<PathCircuit>();
  path->Build();
  EXPECT_TRUE(log.Contains("PathCircuit on Path: node N1 lies beyond"));
  EXPECT_EQ(path->nodeCount(), 4);
  EXPECT_TRUE(std::isfinite(path->totalLength()));
  for (float d : {std::nanf(""), INFINITY, -INFINITY, 3e38f}) {
    glm::vec3 p = path->PositionAt(d);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z)) << d;
    EXPECT_GE(path->NodeIndexBefore(d), 0);
    EXPECT_TRUE(std::isfinite(path->DistanceOf(glm::vec3(std::nanf(""), 0, 1e38f), d, 10)));
  }
}

// Distances, directions and bends are read from tables made when the path is built; they must
// give what the segments themselves give, on an uneven loop with a repeated node (segments of
// no length) and a climb straight up (a segment with no heading).
TEST(PathCircuit, LookupsMatchTheSegmentUnderEachDistance) {
  Engine e;
  GameObject* root = e.CreateGameObject("Path");
  const glm::vec3 nodes[] = {{0, 0, 0},   {40, 0, 5},  {40, 0, 5},   {70, 2, 30}, {70, 12, 30},
                             {60, 0, 80}, {10, 1, 70}, {-20, 0, 40}, {-5, 0, 10}};
  for (int i = 0; i < 9; ++i)
    e.CreateGameObject("N" + std::to_string(i), root)->transform().setPosition(nodes[i]);
  auto* path = root->AddComponent<PathCircuit>();
  path->smoothSteps = 3;
  path->Build();
  const std::vector<float>& dist = path->distances();
  const std::vector<glm::vec3>& pts = path->samples();
  const int m = int(pts.size());
  auto segment = [&](float d) {
    d = std::fmod(d, dist.back());
    if (d < 0) d += dist.back();
    int i = int(std::upper_bound(dist.begin(), dist.end(), d) - dist.begin()) - 1;
    return std::clamp(i, 0, m - 1);
  };
  auto direction = [&](float d) {
    int i = segment(d);
    glm::vec3 v = pts[(i + 1) % m] - pts[i];
    float len = glm::length(v);
    return len > 0 ? v / len : root->transform().forward();
  };
  auto curvature = [&](float d, float span) {
    glm::vec3 a = direction(d - span * 0.5f), b = direction(d + span * 0.5f);
    a.y = b.y = 0;
    if (glm::length(a) < 1e-4f || glm::length(b) < 1e-4f) return 0.f;
    float c = std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.f, 1.f);
    return std::acos(c) / std::max(span, 1e-3f);
  };
  auto distanceOf = [&](glm::vec3 at, float hint, float range) {
    int first = 0, count = m;
    if (hint >= 0 && range * 2 < dist.back()) {
      first = segment(hint - range);
      count = (segment(hint + range) - first + m) % m + 1;
    }
    float best = 1e30f, bestD = 0;
    for (int k = 0; k < count; ++k) {
      int i = (first + k) % m;
      glm::vec3 a = pts[i], ab = pts[(i + 1) % m] - a;
      float len2 = glm::dot(ab, ab);
      float t = len2 > 0 ? std::clamp(glm::dot(at - a, ab) / len2, 0.f, 1.f) : 0.f;
      glm::vec3 q = a + ab * t;
      if (glm::dot(at - q, at - q) < best) {
        best = glm::dot(at - q, at - q);
        bestD = dist[i] + (dist[i + 1] - dist[i]) * t;
      }
    }
    return std::fmod(bestD, dist.back());
  };
  for (float x = -30; x < 90; x += 7.3f)
    for (float z = -10; z < 90; z += 9.1f)
      for (float hint : {-1.f, 5.f, 120.f, dist.back() - 2})
        ASSERT_EQ(path->DistanceOf({x, 1, z}, hint, 30), distanceOf({x, 1, z}, hint, 30)) << x;

  std::vector<float> probes(dist.begin(), dist.end());  // every segment's exact start
  for (float d = -30; d < dist.back() + 30; d += 0.37f) probes.push_back(d);
  for (int pass = 0; pass < 2; ++pass)  // the second pass reads the bend cache
    for (float d : probes) {
      ASSERT_EQ(path->DirectionAt(d), direction(d)) << d;
      for (float span : {8.f, 3.f, 0.f})
        ASSERT_EQ(path->CurvatureAt(d, span), curvature(d, span)) << d;
    }
}
