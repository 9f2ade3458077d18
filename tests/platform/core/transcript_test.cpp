#include "platform/core/Transcript.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace {
int Events(const char* ev) {
  int n = 0;
  for (const gl::Json& e : gl::Transcript::Captured()) n += e["ev"] == ev;
  return n;
}
}  // namespace

// What a capture keeps is its engine's: the next engine starts with nothing kept and keeps
// nothing unless it was made to, and with no engine nothing is kept at all.
TEST(Transcript, ACaptureEndsWithItsEngine) {
  {
    gl::EngineOptions o;
    o.captureTranscript = true;
    gl::Engine first(o);
    gl::Transcript::Emit("quit");
    EXPECT_EQ(Events("quit"), 1);
  }
  gl::Transcript::SetCapture(true);  // no engine: nothing to keep it in
  gl::Transcript::Emit("quit");
  EXPECT_TRUE(gl::Transcript::Captured().empty());
  EXPECT_FALSE(gl::Transcript::Active());
  {
    gl::Engine plain;
    gl::Transcript::Emit("quit");
    EXPECT_TRUE(gl::Transcript::Captured().empty());
    gl::Transcript::SetCapture(true);
    gl::Transcript::Emit("quit");
    EXPECT_EQ(Events("quit"), 1);
    gl::Transcript::SetCapture(false);
    EXPECT_TRUE(gl::Transcript::Captured().empty());
  }
}
