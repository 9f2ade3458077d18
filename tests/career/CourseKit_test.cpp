#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "support/EngineHarness.h"

// The course kit's pieces drawn by the level templates: each where its colliders say, so what
// a player sees is what the car meets.
namespace {
std::shared_ptr<gl::Mesh> Model(const std::string& piece, const std::string& path) {
  EngineHarness h{{}, true};
  std::string scene = R"({"name": "K", "objects": [{"name": "P", "template": "templates/career/)" +
                      piece + R"("}]})";
  if (!h.LoadSceneText(scene, "K")) return nullptr;
  h.Frames(1);
  gl::GameObject* o = gl::GameObject::Find("P/" + path);
  if (!o || !o->GetComponent<gl::MeshFilter>() || !o->GetComponent<gl::MeshRenderer>())
    return nullptr;
  return o->GetComponent<gl::MeshFilter>()->sharedMesh();
}
}  // namespace

TEST(CourseKit, EachPieceStandsWhereItsCollidersAre) {
  struct Case {
    const char *piece, *path;
    float halfWidth;  // x of the outermost face, metres
    float top;        // highest point, metres
  };
  // The ramp's deck is 6 m wide and 1.1 m high at its lip; the fire gate's pillars stand
  // 7.5 m out with braziers on top; the finish's towers enclose its 0.8 m solid blocks 12.5 m
  // out.
  for (Case c : {Case{"Ramp", "Model", 3.05f, 1.25f}, Case{"FireGate", "Body", 7.5f + 0.78f, 4.9f},
                 Case{"Finish", "Arch", 12.5f + 0.65f, 9.5f}}) {
    auto mesh = Model(c.piece, c.path);
    ASSERT_NE(mesh, nullptr) << c.piece;
    float half = 0;  // below the finish's flags, which fly out with the wind
    for (const gl::Vertex& v : mesh->vertices)
      if (v.position.y < 7.5f) half = std::max(half, std::abs(v.position.x));
    EXPECT_NEAR(half, c.halfWidth, 0.1f) << c.piece;
    EXPECT_NEAR(mesh->boundsMax.y, c.top, 0.12f) << c.piece;
    EXPECT_LT(mesh->boundsMin.y, 0.05f) << c.piece;  // on the ground, or into it
  }
}

// The ramp rises the way the course runs (+z), as its deck collider does: a model turned the
// other way would show a wall where the wheels meet a slope.
TEST(CourseKit, TheRampRisesAlongTheCourse) {
  auto mesh = Model("Ramp", "Model");
  ASSERT_NE(mesh, nullptr);
  float front = 0, back = 0;
  for (const gl::Vertex& v : mesh->vertices) {
    if (v.position.z > 3.5f) front = std::max(front, v.position.y);
    if (v.position.z < -3.5f) back = std::max(back, v.position.y);
  }
  EXPECT_GT(front, 1.0f);
  EXPECT_LT(back, 0.4f);
}
