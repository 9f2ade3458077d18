/*
 * Runs coroutine waits, delayed calls and listeners through the engine one frame at a time. The
 * routine tests add a Waiter to a fresh harness, start one of its routines, step frames and read
 * back the frame number or step count it left. Both frame fields begin at -1, so a -1 afterwards
 * means the wait never ended. Expected counts take sixty frames to a second.
 */
#include <gtest/gtest.h>

#include "platform/core/Signal.h"
#include "platform/core/Time.h"
#include "support/EngineHarness.h"

using namespace gl;

namespace {
class Waiter : public Component {
 public:
  int64_t doneFrame = -1;
  int64_t invokedFrame = -1;
  int steps = 0;
  Routine WaitScaled(double s) {
    co_await WaitForSeconds{s};
    doneFrame = Time::frameCount();
  }
  Routine WaitReal(double s) {
    co_await WaitForSecondsRealtime{s};
    doneFrame = Time::frameCount();
  }
  Routine HideSelfThenWait() {
    ++steps;
    gameObject()->SetActive(false);
    ++steps;  // runs on to the next wait
    co_await NextFrame{};
    ++steps;  // never reached: stopped at the wait
  }
  Routine Nested() {
    co_await StartCoroutine(WaitScaled(0.5));
    ++steps;
  }
  Routine EndOfFrameTwice() {
    co_await WaitForEndOfFrame{};
    ++steps;
    co_await WaitForEndOfFrame{};
    ++steps;
  }
  void Mark() { invokedFrame = Time::frameCount(); }
};
}  // namespace

struct TimingCase {
  float timeScale;
  double seconds;
  int64_t expectFrames;  // -1: never within the run
};

class RoutineTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(RoutineTiming, ScaledWaitsAndDelayedCallsFollowTheTimeScale) {
  const TimingCase& c = GetParam();
  EngineHarness h;
  auto* w = h.engine->CreateGameObject("W")->AddComponent<Waiter>();
  h.Frames(1);
  Time::setTimeScale(c.timeScale);
  // Read in the same frame as both starts, so the differences below count only frames spent
  // waiting.
  int64_t start = Time::frameCount();
  w->StartCoroutine(w->WaitScaled(c.seconds));
  w->Invoke(&Waiter::Mark, static_cast<float>(c.seconds));
  // The longest finite case needs 180 frames, so 400 leaves ample room before a wait is judged
  // never to end.
  h.Frames(400);
  if (c.expectFrames < 0) {
    EXPECT_EQ(w->doneFrame, -1);
    EXPECT_EQ(w->invokedFrame, -1);
  } else {
    EXPECT_EQ(w->doneFrame - start, c.expectFrames);
    EXPECT_EQ(w->invokedFrame - start, c.expectFrames);
  }
}

// Frames are seconds / timeScale * 60: 0.03 s at scale 0.01 is 3 real seconds, so 180 frames, and
// 1 s at scale 2 is 30. At scale 0 game time stands still and even 0.1 s never passes.
INSTANTIATE_TEST_SUITE_P(Scales, RoutineTiming,
                         ::testing::Values(TimingCase{1.f, 3.0, 180}, TimingCase{1.f, 1.0, 60},
                                           TimingCase{0.f, 0.1, -1},
                                           TimingCase{0.01f, 0.03, 180},
                                           TimingCase{2.f, 1.0, 30}));

TEST(Routines, RealTimeWaitsIgnoreTheTimeScale) {
  EngineHarness h;
  auto* w = h.engine->CreateGameObject("W")->AddComponent<Waiter>();
  h.Frames(1);
  Time::setTimeScale(0);
  int64_t start = Time::frameCount();
  w->StartCoroutine(w->WaitReal(1.0));
  h.Frames(100);
  EXPECT_EQ(w->doneFrame - start, 60);
}

TEST(Routines, RoutineThatHidesItsObjectRunsToItsNextWaitAndStops) {
  EngineHarness h;
  auto* w = h.engine->CreateGameObject("W")->AddComponent<Waiter>();
  w->StartCoroutine(w->HideSelfThenWait());
  // No frame has run yet: StartCoroutine itself runs the body up to its first wait.
  EXPECT_EQ(w->steps, 2);
  h.Frames(3);
  EXPECT_EQ(w->steps, 2);
  EXPECT_EQ(h.engine->routineCount(), 0u);
}

TEST(Routines, AwaitingAnotherRoutineAndEndOfFrameWaits) {
  EngineHarness h;
  auto* w = h.engine->CreateGameObject("W")->AddComponent<Waiter>();
  w->StartCoroutine(w->Nested());
  // The inner wait of 0.5 s is 30 frames, so after 29 the outer routine must still be held.
  h.Frames(29);
  EXPECT_EQ(w->steps, 0);
  h.Frames(2);
  EXPECT_EQ(w->steps, 1);
  w->steps = 0;
  w->StartCoroutine(w->EndOfFrameTwice());
  h.Frames(1);
  EXPECT_EQ(w->steps, 1);  // a second end-of-frame wait waits for the next frame's end
  h.Frames(1);
  EXPECT_EQ(w->steps, 2);
}

TEST(Routines, StopAndCancel) {
  EngineHarness h;
  auto* w = h.engine->CreateGameObject("W")->AddComponent<Waiter>();
  RoutineHandle r = w->StartCoroutine(w->WaitScaled(0.2));
  w->Invoke(&Waiter::Mark, 0.2f);
  w->StopCoroutine(r);
  w->CancelInvoke(&Waiter::Mark);
  h.Frames(30);
  EXPECT_EQ(w->doneFrame, -1);
  EXPECT_EQ(w->invokedFrame, -1);
  h.engine->Destroy(w->gameObject());
  w->StartCoroutine(w->WaitScaled(0.1));  // the object dies at the end of the frame
  h.Frames(20);
  EXPECT_EQ(h.engine->routineCount(), 0u);
}

TEST(Signals, ListenersAddedAndRemovedWhileFiring) {
  Signal<int> s;
  int a = 0, b = 0;
  // Captured by reference, because the first listener is added before the second one's id exists.
  int idB = 0;
  s.AddListener([&](int v) {
    a += v;
    s.RemoveListener(idB);
  });
  idB = s.AddListener([&](int v) { b += v; });
  s.Invoke(2);
  s.Invoke(3);
  // Both firings reach the first listener, 2 + 3 = 5. The second is removed during the first
  // firing and is skipped even in that one; the repeated removal in the next firing must do no
  // harm.
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 0);
}
