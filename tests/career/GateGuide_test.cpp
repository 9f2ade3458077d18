#include "career/GateGuide.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "career/LevelGate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "support/EngineHarness.h"

// A straight course along +z: gates at z = 20, 40 and 60 (7 m either side of their centre to
// the posts' inner faces), the finish arch at z = 80, and a tagged object standing in for the
// player's car, moved along a line of points by hand.
namespace {
gl::Json CourseScene() {
  gl::Json gates = gl::Json::array();
  for (int k = 0; k < 3; ++k)
    gates.push_back({{"name", "Gate" + std::to_string(k)},
                     {"transform", {{"position", {0, 0, 20 + 20 * k}}}},
                     {"components",
                      {{{"type", "LevelGate"},
                        {"halfWidth", 7},
                        {"aheadMaterial", {{"asset", "materials/LevelGate"}}},
                        {"clearedMaterial", {{"asset", "materials/LevelGateCleared"}}},
                        {"missedMaterial", {{"asset", "materials/LevelGateMissed"}}}}}},
                     {"children",
                      {{{"name", "Banner"},
                        {"components",
                         {{{"type", "MeshFilter"}, {"mesh", "box"}},
                          {{"type", "MeshRenderer"},
                           {"materials", {{{"asset", "materials/LevelGate"}}}}}}}}}}});
  gl::Json finish = {{"name", "Finish"},
                     {"transform", {{"position", {0, 0, 80}}}},
                     {"children",
                      {{{"name", "Line"},
                        {"components",
                         {{{"type", "BoxCollider"}, {"isTrigger", true}},
                          {{"type", "Level_Complete_Collider"}}}}}}}};
  gates.push_back(finish);
  return {{"name", "Course"},
          {"objects",
           {{{"name", "Course"}, {"children", gates}},
            {{"name", "Marker"}},
            {{"name", "Arrow"}, {"active", false}},
            {{"name", "Count"}, {"components", {{{"type", "Text"}}}}},
            {{"name", "Caption"}},
            {{"name", "Missed"}, {"active", false}},
            {{"name", "Car"}, {"tag", "Player"}},
            {{"name", "Guide"},
             {"components",
              {{{"type", "GateGuide"},
                {"course", {{"ref", "Course"}}},
                {"marker", {{"ref", "Marker"}}},
                {"gateCount", {{"ref", "Count"}, {"component", "Text"}}},
                {"gateCaption", {{"ref", "Caption"}}},
                {"missedNotice", {{"ref", "Missed"}}},
                {"arrow", {{"ref", "Arrow"}}},
                {"markerHeight", 5},
                {"finishMarkerHeight", 9}}}}}}}};
}

struct Course {
  Course() {
    loaded = h.LoadSceneText(CourseScene().dump(), "Course");
    h.Frames(1);
  }
  // Drives the car along straight lines through the points (x, z), half a metre a frame.
  void Drive(std::vector<glm::vec2> points) {
    gl::Transform& car = gl::GameObject::Find("Car")->transform();
    for (size_t i = 1; i < points.size(); ++i) {
      glm::vec2 a = points[i - 1], b = points[i];
      int steps = std::max(1, int(glm::length(b - a) / 0.5f));
      for (int s = 1; s <= steps; ++s) {
        glm::vec2 p = a + (b - a) * (float(s) / float(steps));
        car.setPosition({p.x, 0.5f, p.y});
        h.Frames(1);
      }
    }
  }
  GateGuide& guide() { return *gl::GameObject::Find("Guide")->GetComponent<GateGuide>(); }
  LevelGate& gate(int k) {
    return *gl::GameObject::Find("Course/Gate" + std::to_string(k))->GetComponent<LevelGate>();
  }
  std::string look(int k) {
    auto* banner = gl::GameObject::Find("Course/Gate" + std::to_string(k) + "/Banner");
    auto m = banner->GetComponent<gl::MeshRenderer>()->sharedMaterial();
    return m ? m->assetPath : "";
  }
  std::string count() { return gl::GameObject::Find("Count")->GetComponent<gl::Text>()->text(); }
  glm::vec3 marker() { return gl::GameObject::Find("Marker")->transform().position(); }

  EngineHarness h;
  bool loaded = false;
};

using S = LevelGate::State;
}  // namespace

TEST(GateGuide, CountsGatesAndMarksThosePassedBy) {
  struct Case {
    const char* what;
    std::vector<glm::vec2> drive;
    std::vector<S> states;
    const char* count;
  };
  const Case cases[] = {
      {"through every gate", {{0, 0}, {0, 90}}, {S::Cleared, S::Cleared, S::Cleared}, "3/3"},
      {"beside the middle gate, within sight of it",
       {{0, 0}, {0, 30}, {12, 40}, {0, 50}, {0, 90}},
       {S::Cleared, S::Missed, S::Cleared},
       "2/3"},
      // Far round the middle gate: its line is crossed too far off to count as passing it,
      // and reaching the last one leaves it behind.
      {"cutting far round the middle gate",
       {{0, 0}, {0, 25}, {60, 35}, {60, 45}, {0, 55}, {0, 90}},
       {S::Cleared, S::Missed, S::Cleared},
       "2/3"},
      // Backing through a gate and driving through it again counts it once.
      {"back and forth through the first gate",
       {{0, 0}, {0, 22}, {0, 15}, {0, 90}},
       {S::Cleared, S::Cleared, S::Cleared},
       "3/3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Course course;
    ASSERT_TRUE(course.loaded);
    EXPECT_EQ(course.count(), "0/3");
    course.Drive(c.drive);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(course.gate(k).state(), c.states[size_t(k)]) << k;
    EXPECT_EQ(course.count(), c.count);
    EXPECT_EQ(course.guide().next(), 3);
    EXPECT_EQ(course.look(1), c.states[1] == S::Missed ? "materials/LevelGateMissed"
                                                       : "materials/LevelGateCleared");
  }
}

// The marker stands over the next gate and moves on as each is passed, then over the finish.
TEST(GateGuide, MarkerLeadsFromGateToGateToTheFinish) {
  Course course;
  ASSERT_TRUE(course.loaded);
  auto near = [](glm::vec3 m, float z, float y) {
    return std::abs(m.x) < 1e-3f && std::abs(m.z - z) < 1e-3f && std::abs(m.y - y) <= 0.41f;
  };
  EXPECT_TRUE(near(course.marker(), 20, 5)) << course.marker().z;
  course.Drive({{0, 0}, {0, 25}});
  EXPECT_TRUE(near(course.marker(), 40, 5)) << course.marker().z;
  course.Drive({{0, 25}, {0, 65}});
  EXPECT_TRUE(near(course.marker(), 80, 9)) << course.marker().z;
  EXPECT_EQ(course.gate(0).state(), S::Cleared);
}

// A respawn puts the car down elsewhere: the jump is no drive through the gates it spans.
TEST(GateGuide, ARespawnAcrossAGateIsNoPass) {
  Course course;
  ASSERT_TRUE(course.loaded);
  course.Drive({{0, 0}, {0, 15}});
  gl::GameObject::Find("Car")->transform().setPosition({0, 0.5f, 30});
  course.h.Frames(1);
  EXPECT_EQ(course.gate(0).state(), S::Ahead);
  EXPECT_EQ(course.count(), "0/3");
  course.Drive({{0, 30}, {0, 45}});
  EXPECT_EQ(course.gate(0).state(), S::Missed);
  EXPECT_EQ(course.count(), "1/3");
}

// A gate passed by is told at once, in the caption's place, for two seconds; a second one
// passed by meanwhile keeps the notice up for its own two seconds.
TEST(GateGuide, APassedByGateIsToldOnTheHud) {
  Course course;
  ASSERT_TRUE(course.loaded);
  GateGuide& guide = course.guide();
  auto shown = [&](const char* name) {
    return (std::string(name) == "Missed" ? guide.missedNotice : guide.gateCaption)->activeSelf();
  };
  course.Drive({{0, 0}, {12, 20}});
  EXPECT_TRUE(shown("Missed"));
  EXPECT_FALSE(shown("Caption"));
  course.h.Frames(60);
  course.Drive({{12, 20}, {12, 40}});  // 40 frames: the middle gate passed by too
  course.h.Frames(60);
  EXPECT_TRUE(shown("Missed"));  // 2.7 s after the first, 1 s after the second
  course.h.Frames(61);
  EXPECT_FALSE(shown("Missed"));
  EXPECT_TRUE(shown("Caption"));
}

// Heading well away from the next gate, the car carries an arrow pointing toward it; heading
// for it, none.
TEST(GateGuide, AnArrowPointsTheWayWhenTheCarHeadsAway) {
  Course course;
  ASSERT_TRUE(course.loaded);
  GateGuide& guide = course.guide();
  gl::Transform& car = gl::GameObject::Find("Car")->transform();
  auto arrowShown = [&] { return guide.arrow->activeSelf(); };
  course.Drive({{0, 0}, {0, 5}});  // facing +z, the first gate 15 m ahead
  EXPECT_FALSE(arrowShown());
  car.setPosition({40, 0.5f, 20});  // level with the gate, 40 m to its right, still facing +z
  course.h.Frames(1);
  ASSERT_TRUE(arrowShown());
  // No camera here, so the arrow faces +z: its up is where it points, to the left.
  glm::vec3 points = guide.arrow->transform().rotation() * glm::vec3(0, 1, 0);
  EXPECT_NEAR(points.x, -1, 0.01);
  EXPECT_NEAR(guide.arrow->transform().position().x, 40, 1e-3);
  car.setRotation(glm::angleAxis(glm::radians(-90.f), glm::vec3(0, 1, 0)));  // now facing it
  course.h.Frames(1);
  EXPECT_FALSE(arrowShown());
}
