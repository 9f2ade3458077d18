#include "race/ControlsHint.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Prefs.h"
#include "platform/racekit/RaceController.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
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

// The touch panel tells steering by the chevrons the steering pads wear, drawn in the icon
// face, not by signs in the text face that look nothing like the pads.
TEST(ControlsHint, TouchSteeringShowsThePadsOwnChevrons) {
  Race r;
  auto icon = [&](const std::string& path) {
    gl::GameObject* go = r.h.engine->FindPath("Canvas/" + path);
    EXPECT_TRUE(go) << path;
    auto* img = go ? go->GetComponent<gl::Image>() : nullptr;
    return img ? img->icon : std::string();
  };
  const std::string left = icon("RacingPanel/TouchControls/SteerLeft/Icon");
  const std::string right = icon("RacingPanel/TouchControls/SteerRight/Icon");
  ASSERT_FALSE(left.empty());
  ASSERT_NE(left, right);
  EXPECT_EQ(icon("ControlsHint/Touch/Line3/Key/Icon1"), left);
  EXPECT_EQ(icon("ControlsHint/Touch/Line3/Key/Icon2"), right);
  gl::GameObject* does = r.h.engine->FindPath("Canvas/ControlsHint/Touch/Line3/Does");
  ASSERT_TRUE(does);
  EXPECT_EQ(does->GetComponent<gl::Text>()->text(), "steer");
}
