#include "platform/core/Input.h"

#include <gtest/gtest.h>

using namespace gl;

// What the game sees frame by frame for keys fed between frames, taps shorter than a frame
// included: each press is seen as pressed in the next frame and released in the one after.
TEST(Input, TapsShorterThanAFrameArePressedThenReleased) {
  struct Frame {
    const char* fed;  // between the previous frame and this one: d = down, u = up
    bool held, pressed, released;
  };
  struct Case {
    const char* what;
    std::vector<Frame> frames;
  } cases[] = {
      {"a tap within one frame",
       {{"du", true, true, false}, {"", false, false, true}, {"", false, false, false}}},
      {"a press held over frames",
       {{"d", true, true, false}, {"", true, false, false}, {"u", false, false, true}}},
      {"two taps in two frames",
       {{"du", true, true, false}, {"du", true, true, false}, {"", false, false, true}}},
      {"let go and pressed again",
       {{"d", true, true, false}, {"ud", true, true, false}, {"u", false, false, true}}},
      {"let go, tapped again",
       {{"d", true, true, false}, {"udu", true, true, false}, {"", false, false, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputState in;
    int n = 0;
    for (const Frame& f : c.frames) {
      SCOPED_TRACE("frame " + std::to_string(n++));
      for (const char* p = f.fed; *p; ++p) {
        in.SetKey("R", *p == 'd');
        in.SetPointer({10, 10}, *p == 'd');
      }
      in.BeginFrame();
      EXPECT_EQ(in.GetKey("R"), f.held);
      EXPECT_EQ(in.GetKeyDown("R"), f.pressed);
      EXPECT_EQ(in.GetKeyUp("R"), f.released);
      EXPECT_EQ(in.pointerDown(), f.held);
      EXPECT_EQ(in.pointerPressed(), f.pressed);
      EXPECT_EQ(in.pointerReleased(), f.released);
    }
  }
}
