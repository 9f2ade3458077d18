#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MovingBatch.h"
#include "platform/render/StaticBatch.h"
#include "support/EngineHarness.h"

// The merged meshes come out in the order the pieces first use their materials, whatever
// addresses the materials happen to have, so a scene's dump is the same in every build. The
// materials are made in one order and used in the reverse one, which an order by address
// would follow instead.
TEST(StaticBatch, BatchesFollowTheMaterialsFirstUse) {
  EngineHarness h;
  gl::Engine& e = *h.engine;
  std::vector<std::shared_ptr<gl::Material>> materials;
  for (int i = 0; i < 8; ++i) {
    materials.push_back(std::make_shared<gl::Material>("Standard"));
    materials.back()->name = "M" + std::to_string(i);
  }
  gl::GameObject* root = e.CreateGameObject("Scenery");
  root->SetActive(false);
  std::vector<std::string> expected;
  for (int i = 7; i >= 0; --i)
    for (int copy = 0; copy < 2; ++copy) {
      gl::GameObject* g = e.CreateGameObject("Piece", root);
      g->transform().localPosition = {float(i), 0, float(copy)};
      g->AddComponent<gl::MeshFilter>()->mesh = "box";
      g->AddComponent<gl::MeshRenderer>()->setSharedMaterials({materials[i]});
      if (copy == 0) expected.push_back("batch M" + std::to_string(i));
    }
  auto* batch = root->AddComponent<gl::StaticBatch>();
  root->SetActive(true);
  h.Frames(2);
  ASSERT_EQ(batch->batches(), 8);
  std::vector<std::string> made;
  for (auto& child : root->children())
    if (child->name.starts_with("batch ")) made.push_back(child->name);
  EXPECT_EQ(made, expected);
}

// What a model's corners carry (its baked shade and painted colour) survives every way of
// merging it: a small piece joining a cell, a wide one cut along the grid, a car's parts.
TEST(StaticBatch, MergedMeshesKeepTheirVertexColours) {
  struct Case {
    const char* what;
    bool moving;
    float width;  // of each piece, m: wider than the 4 m cells is cut along the grid
  } cases[] = {
      {"static, within a cell", false, 1}, {"static, cut", false, 30}, {"moving", true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EngineHarness h;
    gl::Engine& e = *h.engine;
    auto tinted = gl::Mesh::Box();
    auto mesh = std::make_shared<gl::Mesh>(*tinted);
    for (gl::Vertex& v : mesh->vertices) v.color = {0.25f, 0.5f, 0.75f, 1};
    auto material = std::make_shared<gl::Material>("Standard");
    gl::GameObject* root = e.CreateGameObject("Group");
    root->SetActive(false);
    for (int i = 0; i < 2; ++i) {
      gl::GameObject* g = e.CreateGameObject("Piece", root);
      g->transform().localPosition = {float(i) * 2, 0, 0};
      g->transform().localScale = {c.width, 1, 1};
      g->AddComponent<gl::MeshFilter>()->setSharedMesh(mesh);
      g->AddComponent<gl::MeshRenderer>()->setSharedMaterials({material});
    }
    if (c.moving)
      root->AddComponent<gl::MovingBatch>();
    else
      root->AddComponent<gl::StaticBatch>()->cellSize = 4;
    root->SetActive(true);
    h.Frames(2);
    int merged = 0;
    for (auto& child : root->children()) {
      auto* f = child->GetComponent<gl::MeshFilter>();
      bool made = child->name.starts_with("batch ") || child->name.starts_with("merged ");
      if (!made || !f || !f->sharedMesh()) continue;
      for (const gl::Vertex& v : f->sharedMesh()->vertices) {
        ++merged;
        ASSERT_EQ(v.color, glm::vec4(0.25f, 0.5f, 0.75f, 1)) << child->name;
      }
    }
    EXPECT_GT(merged, 0);
  }
}

// Small props cast only into the near shadow map: in the far one their shadows are a few
// texels, for as many triangles as a tree's. A cell casts its big shapes there, and a cell of
// small ones nothing at all, while the near map keeps every caster.
TEST(StaticBatch, OnlyBigShapesCastIntoTheFarShadowMap) {
  EngineHarness h;
  gl::Engine& e = *h.engine;
  auto material = std::make_shared<gl::Material>("Standard");
  gl::GameObject* root = e.CreateGameObject("Scenery");
  root->SetActive(false);
  auto piece = [&](glm::vec3 at, glm::vec3 size) {
    gl::GameObject* g = e.CreateGameObject("Piece", root);
    g->transform().localPosition = at;
    g->transform().localScale = size;
    g->AddComponent<gl::MeshFilter>()->mesh = "box";
    g->AddComponent<gl::MeshRenderer>()->setSharedMaterials({material});
  };
  piece({0, 0, 0}, {0.4f, 0.6f, 0.4f});   // a shrub
  piece({2, 0, 0}, {1.5f, 3, 1.5f});      // a tree
  piece({50, 0, 0}, {6, 0.1f, 0.1f});     // a rail: long but thin
  piece({52, 0, 0}, {0.3f, 1.8f, 0.3f});  // a spectator: tall but narrow
  auto* batch = root->AddComponent<gl::StaticBatch>();
  batch->cellSize = 20;
  root->SetActive(true);
  h.Frames(2);
  const size_t box = gl::Mesh::Box()->indices.size();
  std::vector<std::pair<size_t, size_t>> casts;  // near, far indices by cell
  for (auto& child : root->children()) {
    auto* r = child->GetComponent<gl::MeshRenderer>();
    if (!child->name.starts_with("batch ") || !r || !r->castShadows) continue;
    ASSERT_TRUE(r->shadowMesh && r->farShadowMesh);
    casts.push_back({r->shadowMesh->indices.size(), r->farShadowMesh->indices.size()});
  }
  std::sort(casts.begin(), casts.end(), [](auto& a, auto& b) { return a.second > b.second; });
  EXPECT_EQ(casts, (std::vector<std::pair<size_t, size_t>>{{2 * box, box}, {2 * box, 0}}));
}
