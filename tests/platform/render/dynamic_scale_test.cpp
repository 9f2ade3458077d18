#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/DynamicScale.h"

namespace gl {
namespace {

// A frame whose 3D share (`viewMs` at full scale) goes with the pixel count and whose rest
// does not: the shape of a frame on the software renderer.
struct Machine {
  double fixedMs, viewMs;
  double FrameAt(float scale) const { return fixedMs + viewMs * scale * scale; }
};

// Runs `seconds` of frames through the controller on the range 0.6..1 from 0.6.
float Settle(DynamicScale& d, const Machine& m, int seconds) {
  float s = d.Next(0.6f, 1.f, 0.6f);
  for (double ms = 0; ms < seconds * 1000.0; ms += m.FrameAt(s)) {
    d.NoteFrame(m.FrameAt(s));
    s = d.Next(0.6f, 1.f, 0.6f);
  }
  return s;
}

// From the level's own scale the view settles within a few seconds where the frame fits the
// budget with room to spare: as sharp as the machine allows, never past either end.
TEST(DynamicScale, SettlesWhereTheFrameFits) {
  struct Case {
    Machine machine;
    float lo, hi;  // where it may settle
  } cases[] = {
      {{8, 10.7}, 0.74f, 0.88f},  // the software renderer's frame: 15 ms at 0.81
      {{7, 14}, 0.72f, 0.86f},    // a frame more of whose time goes with the pixels
      {{3, 6}, 1.f, 1.f},         // cheap everywhere: the full scale
      {{12, 20}, 0.6f, 0.6f},     // too slow even at the floor: the floor
  };
  for (const Case& c : cases) {
    DynamicScale d;
    float s = Settle(d, c.machine, 6);
    EXPECT_GE(s, c.lo) << c.machine.fixedMs << " + " << c.machine.viewMs;
    EXPECT_LE(s, c.hi) << c.machine.fixedMs << " + " << c.machine.viewMs;
    if (c.lo < c.hi) {
      EXPECT_LT(c.machine.FrameAt(s), d.budgetMs);
      // Settled: more seconds of the same frames leave it where it is.
      EXPECT_FLOAT_EQ(Settle(d, c.machine, 3), s);
    }
  }
}

// A stall (a dragged window, a debugger) and a bad time say nothing about the view's cost;
// a machine that turns slow brings the scale down within a second or two.
TEST(DynamicScale, IgnoresStallsAndFollowsASlowdown) {
  DynamicScale d;
  Machine fast{7, 14};
  float settled = Settle(d, fast, 6);
  d.NoteFrame(5000);
  d.NoteFrame(-1);
  d.NoteFrame(std::nan(""));
  EXPECT_FLOAT_EQ(Settle(d, fast, 2), settled);
  Machine loaded{9, 20};
  float s = Settle(d, loaded, 3);
  EXPECT_LT(s, settled);
  EXPECT_LT(loaded.FrameAt(s), d.budgetMs);
}

// Another level's range starts again from that level's own scale.
TEST(DynamicScale, ANewRangeStartsFromItsOwnScale) {
  DynamicScale d;
  Settle(d, {3, 6}, 6);
  EXPECT_FLOAT_EQ(d.Next(0.6f, 1.f, 0.6f), 1.f);
  EXPECT_FLOAT_EQ(d.Next(0.5f, 0.67f, 0.5f), 0.5f);
}

}  // namespace
}  // namespace gl
