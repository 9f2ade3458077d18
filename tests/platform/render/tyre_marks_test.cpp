#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/TyreMarks.h"

using namespace gl;

namespace {
constexpr double kDt = 1.0 / 60.0;
}

// A long slide fills the ring to its cap and then renews the oldest quads, so the newest stay;
// the marks fade over fadeTime and are gone after it. A lifted wheel leaves a gap, and a wheel
// that jumps (a respawn) does not stripe the track between.
TEST(TyreMarks, RingCapsFadesAndBreaks) {
  Engine e;
  auto* m = e.CreateGameObject("Marks")->AddComponent<TyreMarks>();
  m->maxQuads = 50;
  m->fadeTime = 4;
  m->minStep = 0.5f;
  for (int i = 0; i <= 200; ++i) m->Mark(0, {0, 0, float(i)}, {0, 1, 0}, 1);
  ASSERT_EQ(m->quads().size(), 50u);
  float farthest = 0;
  for (auto& q : m->quads()) farthest = std::max(farthest, q.corners[2].z);
  EXPECT_NEAR(farthest, 200, 0.01f);
  for (auto& q : m->quads()) EXPECT_GE(q.corners[0].z, 149.f) << "an old quad was kept";
  EXPECT_EQ(m->liveQuads(), 50);
  // One stroke: each quad starts where the last ended.
  EXPECT_NEAR(m->quads()[10].corners[0].x, m->quads()[9].corners[3].x, 1e-4f);
  EXPECT_NEAR(std::fabs(m->quads()[0].corners[0].x - m->quads()[0].corners[1].x), m->width, 1e-4f);

  for (int i = 0; i < 120; ++i) e.Frame(kDt, kDt);
  EXPECT_NEAR(m->Opacity(m->quads()[0]), 0.5f, 0.02f);
  for (int i = 0; i < 121; ++i) e.Frame(kDt, kDt);
  EXPECT_EQ(m->liveQuads(), 0);

  m->Clear();
  m->Mark(1, {0, 0, 0}, {0, 1, 0}, 1);
  m->Mark(1, {0, 0, 1}, {0, 1, 0}, 1);
  m->Lift(1);
  m->Mark(1, {0, 0, 3}, {0, 1, 0}, 1);  // starts a new stroke: no quad over the gap
  EXPECT_EQ(m->quads().size(), 1u);
  m->Mark(1, {0, 0, 4}, {0, 1, 0}, 1);
  m->Mark(1, {0, 0, 40}, {0, 1, 0}, 1);  // jumped
  EXPECT_EQ(m->quads().size(), 2u);
  m->Mark(7, {0, 0, 0}, {0, 1, 0}, 1);  // no such wheel
  EXPECT_EQ(m->quads().size(), 2u);
}
