#include <gtest/gtest.h>

#include "career/LevelGate.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "support/EngineHarness.h"

// The checkpoint gate draws its modelled body: posts where the gate's width says, a banner
// across, and the one material slot that LevelGate swaps covering both parts.
TEST(GateModel, TheModelSpansTheOpeningAndTakesTheGatesLook) {
  EngineHarness h{{}, true};
  ASSERT_TRUE(h.LoadSceneText(
      R"({"name": "G", "objects": [{"name": "Gate", "template": "templates/career/Gate"}]})", "G"));
  h.Frames(1);
  gl::GameObject* body = gl::GameObject::Find("Gate/Body");
  ASSERT_NE(body, nullptr);
  auto mesh = body->GetComponent<gl::MeshFilter>()->sharedMesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->parts.size(), 2u);  // posts, banner
  auto* gate = gl::GameObject::Find("Gate")->GetComponent<LevelGate>();
  // The opening between the posts' inner faces is wider than the line a car must cross.
  float postInner = 7.5f - 0.45f / 2;
  EXPECT_GT(postInner, gate->halfWidth);
  EXPECT_NEAR(mesh->boundsMax.x, 7.5f + 0.45f / 2 + 0.15f, 0.01f);  // the foot's outer face
  EXPECT_NEAR(mesh->boundsMin.y, -0.8f, 0.01f);                     // reaching into rolling ground
  EXPECT_NEAR(mesh->boundsMax.y, 4.2f, 0.01f);                      // the caps on top
  // Baked occlusion: the foot, down by the ground, is darker than the cap's top.
  float low = 1, high = 0;
  for (const gl::Vertex& v : mesh->vertices) {
    if (v.position.y < 0.1f && v.normal.y < 0.5f) low = std::min(low, v.color.r);
    if (v.position.y > 4.19f) high = std::max(high, v.color.r);
  }
  EXPECT_LT(low + 0.2f, high);
  gate->SetState(LevelGate::State::Cleared);
  auto* r = body->GetComponent<gl::MeshRenderer>();
  ASSERT_EQ(r->sharedMaterials().size(), 1u);
  EXPECT_EQ(r->sharedMaterials()[0], gl::Material::Load("materials/LevelGateCleared"));
}
