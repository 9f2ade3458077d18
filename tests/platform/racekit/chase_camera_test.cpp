#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Prefs.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racekit/ChaseCamera.h"
#include "platform/racekit/CinematicCamera.h"
#include "platform/render/Camera.h"
#include "support/EngineHarness.h"

using namespace gl;

namespace {

constexpr float kDt = 1.f / 60.f;

// A car driven by hand along +Z, the chase view behind it and a trackside view beside the road.
struct Views {
  EngineHarness h;
  GameObject* car = nullptr;
  ChaseCamera* chase = nullptr;
  Camera *chaseCam = nullptr, *sideCam = nullptr;
  Views() {
    h.LoadSceneText(R"({"name": "T", "objects": [
      {"name": "Path", "components": [{"type": "PathCircuit"}], "children": [
        {"name": "N0", "transform": {"position": [0, 0, 0]}},
        {"name": "N1", "transform": {"position": [0, 0, 2000]}},
        {"name": "N2", "transform": {"position": [50, 0, 2000]}},
        {"name": "N3", "transform": {"position": [50, 0, 0]}}]},
      {"name": "Car"},
      {"name": "Chase", "components": [{"type": "Camera"},
        {"type": "ChaseCamera", "target": {"ref": "Car"}, "fieldOfView": 60}]},
      {"name": "Side", "components": [{"type": "Camera"},
        {"type": "CinematicCamera", "target": {"ref": "Car"}, "fieldOfView": 45}]}]})");
    car = h.engine->FindPath("Car");
    chase = h.engine->FindPath("Chase")->GetComponent<ChaseCamera>();
    chaseCam = h.engine->FindPath("Chase")->GetComponent<Camera>();
    sideCam = h.engine->FindPath("Side")->GetComponent<Camera>();
  }
  // Moves the car by velocity every frame for the given time.
  void Move(glm::vec3 velocity, float seconds) {
    for (int i = 0; i < int(seconds / kDt + 0.5f); ++i) {
      car->transform().setPosition(car->transform().position() + velocity * kDt);
      h.Frames(1, kDt);
    }
  }
};

}  // namespace

// The chase view widens with speed, from none up to widenFromSpeed to speedWiden at
// widenFullSpeed and no further; the replay's trackside view keeps its own angle at any speed.
TEST(ChaseCamera, WidensWithSpeedAndTheTracksideViewDoesNot) {
  Views v;
  ASSERT_NE(v.chase, nullptr);
  struct Case {
    float speed, widening;
  };
  for (Case c : {Case{0, 0}, Case{8, 0}, Case{24, 6}, Case{40, 12}, Case{70, 12}, Case{0, 0}}) {
    v.Move({0, 0, c.speed}, 3);
    EXPECT_NEAR(v.chaseCam->fieldOfView, 60 + c.widening, 0.2f) << c.speed;
    EXPECT_FLOAT_EQ(v.sideCam->fieldOfView, 45) << c.speed;
  }
}

// A landing from a real fall dips the view, harder falls deeper up to maxThump, and the view is
// back within a second; rolling down a gentle slope or a cut to a far place is no landing.
TEST(ChaseCamera, ALandingThumpsTheViewAndSettles) {
  struct Case {
    float fall;
    float least, most;
  };
  for (Case c : {Case{2, 0, 0}, Case{8, 0.2f, 0.4f}, Case{30, 0.4f, 0.6f}}) {
    SCOPED_TRACE(c.fall);
    Views v;
    v.Move({0, 0, 20}, 1);
    v.Move({0, -c.fall, 20}, 0.4f);
    float deepest = 0;
    for (int i = 0; i < 20; ++i) {
      v.Move({0, 0, 20}, kDt);
      deepest = std::max(deepest, v.chase->thump());
      float above = v.chase->transform().position().y - v.car->transform().position().y;
      EXPECT_NEAR(above, v.chase->height - v.chase->thump(), 1e-3f);
    }
    EXPECT_GE(deepest, c.least);
    EXPECT_LE(deepest, c.most + 1e-4f);
    v.Move({0, 0, 20}, 1);
    EXPECT_NEAR(v.chase->thump(), 0, 0.01f);
    v.car->transform().setPosition({0, -300, 0});  // respawned far below
    v.Move({0, 0, 0}, kDt);
    v.Move({0, 0, 0}, 0.2f);
    EXPECT_NEAR(v.chase->thump(), 0, 0.01f);
  }
}

// A car running steadily down a slope never thumps the view, at any frame rate: at 200 frames a
// second every other frame has no physics step, and a frame's motion is no measure of speed.
TEST(ChaseCamera, ASteadyDescentIsNoLandingAtAnyFrameRate) {
  for (float fps : {60.f, 200.f, 75.f}) {
    SCOPED_TRACE(fps);
    Views v;
    auto* rb = v.car->AddComponent<Rigidbody>();
    rb->useGravity = false;
    v.h.Frames(1, kDt);
    rb->setVelocity({0, -6, 20});
    float deepest = 0;
    for (int i = 0; i < int(fps * 2); ++i) {
      v.h.Frames(1, 1 / fps);
      deepest = std::max(deepest, v.chase->thump());
    }
    EXPECT_LT(deepest, 1e-3f);
    EXPECT_NEAR(v.chase->widening(), 12 * (20.f - 8) / (40 - 8), 0.3f);  // at 20 m/s flat
  }
}

// The camera key steps through near, far and bumper views and stores the choice, which the
// next race's camera starts from; the far view scales the distance and height set on it (a
// career preset's too), the bumper view rides ahead of the car looking down the road.
TEST(ChaseCamera, TheCameraKeyPicksTheViewAndItIsKept) {
  Views v;
  v.chase->distance = 5;
  v.chase->height = 2;
  auto offset = [&] {
    v.h.Frames(1, kDt);
    return v.chase->transform().position() - v.car->transform().position();
  };
  auto press = [&] {
    v.h.engine->input().SetKey("C", true);
    v.h.Frames(1, kDt);
    v.h.engine->input().SetKey("C", false);
  };
  EXPECT_NEAR(offset().z, -5, 1e-3);
  press();
  EXPECT_EQ(v.chase->view(), ChaseCamera::View::ChaseFar);
  glm::vec3 far = offset();
  EXPECT_NEAR(far.z, -8, 1e-3);
  EXPECT_NEAR(far.y, 2.7f, 0.05f);
  v.chase->distance = 10;  // a preset changes the distance: the far view follows it
  EXPECT_NEAR(offset().z, -16, 1e-3);
  press();
  glm::vec3 bumper = offset();
  EXPECT_GT(bumper.z, 1.5f);
  EXPECT_LT(bumper.y, 1.2f);
  EXPECT_GT(v.chase->transform().forward().z, 0.9f) << "looking down the road";
  EXPECT_EQ(Prefs::GetInt("CameraView"), 2);
  auto* next = v.h.engine->CreateGameObject("NextRace")->AddComponent<ChaseCamera>();
  EXPECT_EQ(next->view(), ChaseCamera::View::Bumper) << "kept for the next race";
}

// A landing and a sudden stop (a wall) each ask the pad to shake, harder for the harder hit;
// steady driving does not.
TEST(ChaseCamera, LandingsAndImpactsShakeThePad) {
  Views v;
  InputState& in = v.h.engine->input();
  v.Move({0, 0, 20}, 1);
  in.TakeRumble();
  v.Move({0, 0, 20}, 0.5f);
  EXPECT_EQ(in.TakeRumble().seconds, 0) << "steady driving";
  v.Move({0, 0, 2}, 2 * kDt);  // 18 m/s lost at once
  InputState::Rumble hit = in.TakeRumble();
  EXPECT_GT(hit.seconds, 0);
  EXPECT_GT(hit.low, 0.5f);
  v.Move({0, -12, 2}, 0.5f);
  in.TakeRumble();
  v.Move({0, 0, 2}, 2 * kDt);  // the fall stops
  EXPECT_GT(in.TakeRumble().seconds, 0) << "a landing";
}
