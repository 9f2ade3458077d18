/*
 * Checks the level's props by loading small JSON scenes, stepping whole frames and reading back
 * what the components left behind. Sixty frames make one second here, so frame counts stand for
 * times, with checks placed shortly before and after the moment a change is due. Most tests go
 * through a shared fixture that owns the engine and finds objects by name, while the crate test
 * builds its own harness because it has to store a preference before the scene loads.
 */
#include <gtest/gtest.h>

#include "career/CameraControlManager.h"
#include "career/Level_Complete_Collider.h"
#include "career/TextAnim.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefs.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racekit/ChaseCamera.h"
#include "platform/render/Camera.h"
#include "progress/save_data.h"
#include "support/EngineHarness.h"

// The level props, each on a one-object scene or beside a level controller.
namespace {
struct Props {
  explicit Props(const gl::Json& objects) {
    loaded = h.LoadSceneText(gl::Json{{"name", "Props"}, {"objects", objects}}.dump(), "Props");
  }
  // The time scale is set through a static call, not on this harness, so a test that slows time
  // must not leave its value to the next one.
  ~Props() { gl::Time::setTimeScale(1); }
  gl::GameObject* find(const char* name) { return gl::GameObject::Find(name); }
  EngineHarness h{{}, true};
  bool loaded = false;
};
}  // namespace

TEST(LevelProps, TheFinishFiresOnceAndOnlyForThePlayer) {
  Props p(
      {{{"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}},
       {{"name", "Finish"},
        {"components",
         {{{"type", "BoxCollider"}, {"isTrigger", true}}, {{"type", "Level_Complete_Collider"}}}}},
       {{"name", "Car"}, {"tag", "Player"}, {"components", {{{"type", "BoxCollider"}}}}},
       {{"name", "Rock"}, {"components", {{{"type", "BoxCollider"}}}}}});
  p.h.Frames(1);
  auto* finish = p.find("Finish")->GetComponent<Level_Complete_Collider>();
  // The level is compared with its starting value, so the test does not depend on what the save
  // holds.
  int level = save_data::instance().Level();
  finish->OnTriggerEnter(*p.find("Rock")->GetComponent<gl::Collider>());
  EXPECT_EQ(save_data::instance().Level(), level);
  EXPECT_TRUE(p.find("Finish")->GetComponent<gl::Collider>()->enabled());
  finish->OnTriggerEnter(*p.find("Car")->GetComponent<gl::Collider>());
  // The repeated entry stands for a car touching the finish again: the level must rise by one, not
  // two.
  finish->OnTriggerEnter(*p.find("Car")->GetComponent<gl::Collider>());
  EXPECT_EQ(save_data::instance().Level(), level + 1);
  EXPECT_FALSE(p.find("Finish")->GetComponent<gl::Collider>()->enabled());
}

TEST(LevelProps, APathMovementStartsTwentySevenRealSecondsInThenRunsInGameTime) {
  Props p({{{"name", "Target"}, {"transform", {{"position", {0, 0, 50}}}}},
           {{"name", "Block"},
            {"components",
             {{{"type", "pathmovement"}, {"waypoints", {{"ref", "Target"}}}, {"speed", 5}}}}}});
  // Paused (0.01) for the first ten seconds: the start is not delayed.
  gl::Time::setTimeScale(0.01f);
  p.h.Frames(600);
  gl::Time::setTimeScale(1);
  // 600 + 1018 frames are 1618, or 26.97 s, just short of the 27 s start, so the block must not
  // have moved.
  p.h.Frames(60 * 17 - 2);
  EXPECT_FLOAT_EQ(p.find("Block")->transform().position().z, 0);
  p.h.Frames(60 * 5);
  // About two of these 300 frames pass before the start; 298 frames at 5 m/s give 24.8 m, inside
  // the 0.2 tolerance.
  EXPECT_NEAR(p.find("Block")->transform().position().z, 25, 0.2);
  p.h.Frames(60 * 6);
  // Eleven seconds at 5 m/s would cover 55 m, so an exact 50 shows that the block stops at its
  // waypoint.
  EXPECT_FLOAT_EQ(p.find("Block")->transform().position().z, 50);
}

TEST(LevelProps, TextAnimTypesTheObjectiveAndLeavesAt28Seconds) {
  Props p(gl::Json::parse(R"([{"name": "Objective", "components": [{"type": "Text", "text": "AB"},
      {"type": "TextAnim", "objText": {"ref": "Objective", "component": "Text"}, "letterPause": 0.5}]}])"));
  p.h.Frames(1);
  auto* label = p.find("Objective")->GetComponent<gl::Text>();
  EXPECT_EQ(label->text(), "A");
  // 31 frames are 0.52 s, just over one letterPause, enough for the second letter.
  p.h.Frames(31);
  EXPECT_EQ(label->text(), "AB");
  p.h.Frames(60 * 28);
  // Looked up afresh, since label may point to a destroyed component by now.
  EXPECT_EQ(p.find("Objective"), nullptr);
}

TEST(LevelProps, CameraPresetsKeepTheNitroHeightAndAngle) {
  Props p({{{"name", "PlayerCamera"},
            {"components", {{{"type", "Camera"}}, {{"type", "ChaseCamera"}}}}},
           {{"name", "Controls"},
            {"components",
             {{{"type", "CameraControlManager"}, {"Player_Camera", {{"ref", "PlayerCamera"}}}}}}}});
  p.h.Frames(1);
  auto* controls = p.find("Controls")->GetComponent<CameraControlManager>();
  auto* chase = p.find("PlayerCamera")->GetComponent<gl::ChaseCamera>();
  controls->On_Nitro_Click();
  // Brake comes after nitro, so the values below are what remains once both presets have run.
  controls->On_Brake_Click();
  p.h.Frames(1);
  EXPECT_FLOAT_EQ(chase->distance, 11);
  EXPECT_FLOAT_EQ(chase->height, 6);
  EXPECT_FLOAT_EQ(chase->lookAtHeight, -1.5f);
  EXPECT_FLOAT_EQ(p.find("PlayerCamera")->GetComponent<gl::Camera>()->fieldOfView, 70);
  // No frame runs between call and check, so a preset has to write its distance at once.
  for (auto [preset, distance] : {std::pair{&CameraControlManager::On_Race_Click, 15.f},
                                  {&CameraControlManager::On_Idle, 12.f}}) {
    (controls->*preset)();
    EXPECT_FLOAT_EQ(chase->distance, distance);
  }
}

// The presets set the chase view's distance and angle; its widening with speed comes on top of
// whichever preset holds, and the camera stands at the preset's distance behind the car.
TEST(LevelProps, CameraPresetsTakeTheSpeedWideningOnTop) {
  Props p({{{"name", "Car"}},
           {{"name", "PlayerCamera"},
            {"components",
             {{{"type", "Camera"}}, {{"type", "ChaseCamera"}, {"target", {{"ref", "Car"}}}}}}},
           {{"name", "Controls"},
            {"components",
             {{{"type", "CameraControlManager"}, {"Player_Camera", {{"ref", "PlayerCamera"}}}}}}}});
  auto* controls = p.find("Controls")->GetComponent<CameraControlManager>();
  auto* chase = p.find("PlayerCamera")->GetComponent<gl::ChaseCamera>();
  auto* cam = p.find("PlayerCamera")->GetComponent<gl::Camera>();
  gl::GameObject* car = p.find("Car");
  auto drive = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      // The car moves before the frame runs, 50/60 m a step, so the camera sees a steady 50 m/s.
      car->transform().setPosition(car->transform().position() + glm::vec3(0, 0, 50.f / 60));
      p.h.Frames(1);
    }
  };
  drive(180);  // 50 m/s: past the full widening
  controls->On_Nitro_Click();
  drive(1);
  EXPECT_NEAR(cam->fieldOfView, 70 + chase->speedWiden, 0.2f);
  controls->On_Race_Click();
  // One more moving frame lets the camera take up the preset without the car losing the speed that
  // widens the view.
  drive(1);
  EXPECT_NEAR(cam->fieldOfView, 70 + chase->speedWiden, 0.2f);
  glm::vec3 behind = car->transform().position() - cam->transform().position();
  EXPECT_NEAR(behind.z, 15, 1e-3f);
  // behind runs from camera to car, so its y is negative when the camera is higher, hence the
  // sign.
  EXPECT_NEAR(-behind.y, chase->height, 1e-3f);
}

TEST(LevelProps, AHeldCrateGoesFreeTwoSecondsAfterTheStartControlWasUsed) {
  for (bool storedBefore : {false, true}) {
    EngineHarness h({}, true);
    // Set after the harness exists but before the scene loads, so the crate finds the key already
    // there.
    if (storedBefore) gl::Prefs::SetInt("AIiskinematic", 1);
    ASSERT_TRUE(h.LoadSceneText(R"({"name": "Props", "objects": [{"name": "Crate", "components":
        [{"type": "Rigidbody"}, {"type": "BoxCollider"}, {"type": "myCarRigid"}]}]})"));
    auto body = [] { return gl::GameObject::Find("Crate")->GetComponent<gl::Rigidbody>(); };
    h.Frames(60);
    EXPECT_FALSE(body()->isKinematic) << storedBefore;
    h.Frames(45);  // 1.75 s
    EXPECT_TRUE(body()->isKinematic) << storedBefore;
    h.Frames(30);  // 2.25 s
    // With the key stored beforehand the crate is free by 2.25 s; without it, it is still held.
    EXPECT_EQ(body()->isKinematic, !storedBefore);
    if (storedBefore) continue;
    gl::Prefs::SetInt("AIiskinematic", 1);
    // The wait now counts from the key being set: 115 frames are 1.92 s, still held, and ten more
    // make 2.08 s, free.
    h.Frames(115);
    EXPECT_TRUE(body()->isKinematic);
    h.Frames(10);
    EXPECT_FALSE(body()->isKinematic);
  }
}
