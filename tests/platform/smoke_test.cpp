/*
 * Runs one frame on a default engine and expects it counted.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"

TEST(Smoke, EngineStarts) {
  gl::Engine e;
  e.Frame(1.0 / 60, 1.0 / 60);
  EXPECT_EQ(e.time().frameCount, 1);
}
