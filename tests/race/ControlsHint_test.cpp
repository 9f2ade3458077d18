#include "race/ControlsHint.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Prefs.h"
#include "platform/racekit/RaceController.h"
#include "support/EngineHarness.h"

namespace {

// A race scene from the build list, loaded on the data directory given (a fresh one if none).
struct Race {
  explicit Race(const std::string& dir = "") : h(Options(dir), dir.empty()) {
    EXPECT_TRUE(h.engine->LoadFirstScene("DirtCircuit"));
    h.Frames(3);
  }
  static gl::EngineOptions Options(const std::string& dir) {
    gl::EngineOptions o;
    o.dataDir = dir;
    return o;
  }
  bool Shown(const std::string& panel) {
    gl::GameObject* go = h.engine->FindPath("Canvas/ControlsHint/" + panel);
    EXPECT_TRUE(go) << panel;
    return go && go->activeInHierarchy();
  }
  EngineHarness h;
};

}  // namespace

// The keys show on the grid of the player's first race and stay up until a few seconds into
// it; the race after that, on the same store, starts without them.
TEST(ControlsHint, ShowsTheKeysOnTheFirstRacesGridOnly) {
  std::string dir;
  {
    Race r;
    dir = r.h.dataDir;
    EXPECT_TRUE(r.Shown("Keys"));
    EXPECT_FALSE(r.Shown("Pad"));
    EXPECT_FALSE(r.Shown("Touch"));
    EXPECT_EQ(gl::Prefs::GetInt("ControlsHintShown"), 1);
    for (int i = 0; i < 20 * 60 && !gl::RaceController::instance->raceHasStarted(); ++i)
      r.h.Frames(1);
    ASSERT_TRUE(gl::RaceController::instance->raceHasStarted());
    r.h.Frames(3 * 60);
    EXPECT_TRUE(r.Shown("Keys"));
    r.h.Frames(2 * 60);
    EXPECT_FALSE(r.Shown("Keys"));
    EXPECT_FALSE(r.Shown("Touch"));
  }
  Race again(dir);
  EXPECT_FALSE(again.Shown("Keys"));
  EXPECT_FALSE(again.Shown("Touch"));
}

// The hint names what the player drives with: the keys, a plugged-in controller's buttons once
// one of them was the last pressed (and the keys again after a key), and once the screen has
// been touched the on-screen pedals, which then stay told.
TEST(ControlsHint, AControllerOrATouchTurnsItToTheirControls) {
  Race r;
  gl::InputState& in = r.h.engine->input();
  in.SetPadConnected(true);
  r.h.Frames(1);
  EXPECT_TRUE(r.Shown("Keys")) << "a pad lying plugged in is not what the player holds";
  auto tap = [&](const char* key) {
    in.SetKey(key, true);
    r.h.Frames(1);
    in.SetKey(key, false);
    r.h.Frames(1);
  };
  tap(gl::pad::A);
  EXPECT_TRUE(r.Shown("Pad"));
  EXPECT_FALSE(r.Shown("Keys"));
  tap("W");
  EXPECT_TRUE(r.Shown("Keys"));
  tap(gl::pad::LeftShoulder);
  EXPECT_TRUE(r.Shown("Pad"));
  gl::Touch t;
  t.position = {640, 360};
  r.h.engine->input().SetTouches({t});
  r.h.Frames(1);
  r.h.engine->input().SetTouches({});
  r.h.Frames(1);
  EXPECT_TRUE(r.Shown("Touch"));
  EXPECT_FALSE(r.Shown("Pad"));
  EXPECT_FALSE(r.Shown("Keys"));
}
