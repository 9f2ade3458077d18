#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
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
