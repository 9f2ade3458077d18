#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/host/InputScript.h"
#include "platform/host/WindowHost.h"
#include "platform/racekit/MobileControls.h"
#include "platform/racekit/RaceController.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineHarness.h"

// A player at the window: the race HUD's buttons by mouse and the on-screen pedals by touch, at
// the reference resolution and at other window sizes, through the host's own event handling.
namespace gl {
namespace {

struct WindowSize {
  int w, h;
};

class WindowPlay : public ::testing::TestWithParam<WindowSize> {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions w;
    w.width = GetParam().w;
    w.height = GetParam().h;
    w.screenshot = "test";
    host_ = std::make_unique<WindowHost>(w);
    std::string why;
    if (!host_->Open(&why)) GTEST_SKIP() << "no GL context under the offscreen driver: " << why;
    harness_ = std::make_unique<EngineHarness>(EngineOptions{}, true);
    ASSERT_TRUE(harness_->engine->LoadFirstScene("DirtCircuit"));
    Frames(2);
  }
  void TearDown() override {
    if (harness_ && draw_.host) harness_->engine->RemoveSubsystem(&draw_);
    harness_.reset();
    host_.reset();
  }
  Engine& engine() { return *harness_->engine; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine().Frame(1.0 / 60, 1.0 / 60, [&] { host_->PumpEvents(engine()); });
  }
  bool Shown(const char* path) {
    GameObject* g = engine().FindPath(path);
    return g && g->activeInHierarchy();
  }
  // The middle of a shown widget as the window lays it out, in SDL's window coordinates.
  glm::vec2 CentreOf(const char* path) const {
    auto r = ScreenRectOf(harness_->engine->FindPath(path), {GetParam().w, GetParam().h});
    EXPECT_TRUE(r) << path << " is not laid out";
    glm::vec2 c = r ? r->centre() : glm::vec2(0);
    return {c.x, GetParam().h - c.y};
  }
  // Where a widget laid out on the 1280x720 canvas lands in this window, in SDL's window
  // coordinates (origin top left): the canvas scales by the geometric mean of the two ratios.
  glm::vec2 OnWindow(glm::vec2 anchor, glm::vec2 refFromAnchor) const {
    float sx = GetParam().w / 1280.f, sy = GetParam().h / 720.f, s = std::sqrt(sx * sy);
    glm::vec2 bottomLeft = anchor * glm::vec2(GetParam().w, GetParam().h) + refFromAnchor * s;
    return {bottomLeft.x, GetParam().h - bottomLeft.y};
  }
  void Click(glm::vec2 at) {
    MouseButton(SDL_MOUSEBUTTONDOWN, at);
    MouseButton(SDL_MOUSEBUTTONUP, at);
    Frames(1);
  }
  void MouseButton(Uint32 type, glm::vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void Finger(Uint32 type, glm::vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 7;
    e.tfinger.x = at.x / GetParam().w;
    e.tfinger.y = at.y / GetParam().h;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  // Draws each frame at the renderer's point in the frame loop, as the window host does.
  struct DrawStep : Subsystem {
    WindowHost* host = nullptr;
    Engine* engine = nullptr;
    void Render() override { host->Draw(*engine); }
  };
  void DrawEveryFrame() {
    draw_.host = host_.get();
    draw_.engine = harness_->engine.get();
    harness_->engine->AddSubsystem(&draw_);
  }

  std::unique_ptr<WindowHost> host_;
  std::unique_ptr<EngineHarness> harness_;
  DrawStep draw_;
};

TEST_P(WindowPlay, PauseResumeAndRestartByPointer) {
  ASSERT_TRUE(Shown("Canvas/RacingPanel"));
  const glm::vec2 pause = CentreOf("Canvas/RacingPanel/Pause");
  Click(pause);
  EXPECT_TRUE(Shown("Canvas/PausedPanel"));
  EXPECT_EQ(Time::timeScale(), 0);
  Click(CentreOf("Canvas/PausedPanel/Resume"));
  EXPECT_TRUE(Shown("Canvas/RacingPanel"));
  EXPECT_EQ(Time::timeScale(), 1);
  // A click beside a button does nothing: one button's width to the left, where nothing is.
  auto rect =
      ScreenRectOf(engine().FindPath("Canvas/RacingPanel/Pause"), {GetParam().w, GetParam().h});
  ASSERT_TRUE(rect);
  Click(pause - glm::vec2(rect->size().x * 1.2f, 0));
  EXPECT_TRUE(Shown("Canvas/RacingPanel"));
  // Restart reloads the race.
  Click(pause);
  ASSERT_TRUE(Shown("Canvas/PausedPanel"));
  int scenes = harness_->CountEvents("scene");
  // The new race is drawn in the frame that loads it, while the old one's slots are empty.
  DrawEveryFrame();
  Click(CentreOf("Canvas/PausedPanel/Restart"));
  Frames(2);
  EXPECT_EQ(harness_->CountEvents("scene"), scenes + 1);
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_P(WindowPlay, TouchPedalsAndSteering) {
  auto* mobile = engine().FindObjectOfType<MobileControls>();
  ASSERT_NE(mobile, nullptr);
  struct Case {
    const char* what;
    glm::vec2 anchor, centre;  // the control's centre from its anchor, reference pixels
    float steer, throttle, brake;
  } cases[] = {
      {"steer left", {0, 0}, {40 + 55, 40 + 55}, -1, 0, 0},
      {"steer right", {0, 0}, {170 + 55, 40 + 55}, 1, 0, 0},
      {"brake", {1, 0}, {-210 - 75, 40 + 55}, 0, 0, 1},
      {"gas", {1, 0}, {-40 - 75, 40 + 55}, 0, 1, 0},
      {"the road above the controls", {0.5f, 0.5f}, {0, 0}, 0, 0, 0},
  };
  // A finger, and the mouse's left button held down as one.
  for (bool mouse : {false, true})
    for (const Case& c : cases) {
      std::string what = std::string(c.what) + (mouse ? " by mouse" : " by finger");
      glm::vec2 at = OnWindow(c.anchor, c.centre);
      if (mouse)
        MouseButton(SDL_MOUSEBUTTONDOWN, at);
      else
        Finger(SDL_FINGERDOWN, at);
      Frames(3);
      EXPECT_EQ(mobile->steer(), c.steer) << what;
      EXPECT_EQ(mobile->throttle(), c.throttle) << what;
      EXPECT_EQ(mobile->brake(), c.brake) << what;
      if (mouse)
        MouseButton(SDL_MOUSEBUTTONUP, at);
      else
        Finger(SDL_FINGERUP, at);
      Frames(1);
      EXPECT_EQ(mobile->throttle() + mobile->brake() + std::fabs(mobile->steer()), 0)
          << what << " released";
    }
}

// A key pressed and let go between two frames still counts: P pauses, and pauses only once.
TEST_P(WindowPlay, KeyTapsShorterThanAFrameCount) {
  ASSERT_TRUE(Shown("Canvas/RacingPanel"));
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = SDLK_p;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  Frames(1);
  EXPECT_TRUE(Shown("Canvas/PausedPanel"));
  Frames(2);
  EXPECT_TRUE(Shown("Canvas/PausedPanel"));
}

// Leaving the window, however it happens, pauses the race on its pause panel; coming back
// leaves it paused until the player resumes it.
TEST_P(WindowPlay, LeavingTheWindowPausesTheRaceUntilResumed) {
  struct Away {
    Uint32 type;
    Uint8 windowEvent;
    const char* how;
  } ways[] = {
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, "focus lost"},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, "minimised"},
      {SDL_APP_WILLENTERBACKGROUND, 0, "sent to the background"},
  };
  auto push = [](Uint32 type, Uint8 windowEvent) {
    SDL_Event e{};
    e.type = type;
    e.window.event = windowEvent;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  };
  for (const Away& a : ways) {
    SCOPED_TRACE(a.how);
    ASSERT_TRUE(Shown("Canvas/RacingPanel"));
    push(a.type, a.windowEvent);
    Frames(1);
    EXPECT_FALSE(engine().focused());
    EXPECT_TRUE(Shown("Canvas/PausedPanel"));
    EXPECT_EQ(Time::timeScale(), 0.f);
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
    Frames(3);
    EXPECT_TRUE(engine().focused());
    EXPECT_TRUE(Shown("Canvas/PausedPanel")) << "still paused on coming back";
    RaceController::instance->RequestPause();
    Frames(1);
    EXPECT_EQ(Time::timeScale(), 1.f);
  }
}

// Script touches are pixels of the 1280x720 screen in any window; a finger stays down until
// the script lifts it, and it presses the HUD's buttons as a real finger does.
TEST_P(WindowPlay, ScriptedTouchesHoldAndPressButtons) {
  auto* mobile = engine().FindObjectOfType<MobileControls>();
  ASSERT_NE(mobile, nullptr);
  // A phone's screen, where the pedals show before the first touch.
  engine().input().SetTouchScreen(true);
  Frames(1);
  // Script touches land where the 1280x720 layout puts the gas pedal and the pause button.
  auto at = [&](const char* path) {
    auto r = ScreenRectOf(engine().FindPath(path), {1280, 720});
    EXPECT_TRUE(r) << path;
    glm::ivec2 c = r ? glm::ivec2(glm::round(r->centre())) : glm::ivec2(0);
    return "[" + std::to_string(c.x) + ", " + std::to_string(c.y) + "]";
  };
  const std::string gas = at("Canvas/RacingPanel/TouchControls/Gas"),
                    pause = at("Canvas/RacingPanel/Pause");
  InputScript script = InputScript::Parse("{\"at\": 0.1, \"touch\": " + gas +
                                              ", \"phase\": \"began\"}\n"
                                              "{\"at\": 0.5, \"touch\": " +
                                              gas +
                                              ", \"phase\": \"ended\"}\n"
                                              "{\"at\": 0.6, \"touch\": " +
                                              pause +
                                              ", \"phase\": \"began\"}\n"
                                              "{\"at\": 0.65, \"touch\": " +
                                              pause + ", \"phase\": \"ended\"}\n",
                                          "test");
  script.SetUi(&host_->ui());
  double now = 0;
  auto frameTo = [&](double t) {
    while (now + 1e-9 < t) {
      now += 1.0 / 60;
      engine().Frame(1.0 / 60, 1.0 / 60, [&] {
        host_->PumpEvents(engine());
        script.Feed(now);
      });
    }
  };
  frameTo(0.3);
  EXPECT_EQ(mobile->throttle(), 1) << "the gas is held between script lines";
  frameTo(0.55);
  EXPECT_EQ(mobile->throttle(), 0);
  EXPECT_TRUE(Shown("Canvas/RacingPanel"));
  frameTo(0.7);
  EXPECT_TRUE(Shown("Canvas/PausedPanel")) << "a tap on the pause button";
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowPlay,
                         ::testing::Values(WindowSize{1280, 720}, WindowSize{800, 600},
                                           WindowSize{1920, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
}  // namespace gl
