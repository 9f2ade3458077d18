// Meshes from glTF models: what the file authored (normals, colours, UVs, node placement)
// survives loading, each material becomes a part drawn with its own slot, and a broken or
// missing model costs one log line and an empty object, never a crash.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/ModelLoader.h"
#include "support/OffscreenWindow.h"

namespace gl {
namespace {

class Models : public test::OffscreenWindow {};

void ExpectNear(glm::vec3 a, glm::vec3 b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// The text and the binary container of the same model load the same; node placement is
// flattened into the vertices, except the named node's own, which its object supplies.
TEST(ModelLoader, FlattensNodesAndKeepsWhatWasAuthored) {
  EngineOptions o;
  o.assetDir = std::string(GRITLINE_TEST_FIXTURES) + "/render_assets";
  Engine engine(o);
  for (const char* file : {"models/Two", "models/Two.glb"}) {
    SCOPED_TRACE(file);
    auto whole = LoadModelMesh(file, "");
    ASSERT_TRUE(whole);
    // Red: the board's +X half and the ridge; Blue: its -X half and the crease.
    ASSERT_EQ(whole->parts.size(), 2u);
    EXPECT_EQ(whole->parts[0].count, 12u);
    EXPECT_EQ(whole->parts[1].first, 12u);
    EXPECT_EQ(whole->parts[1].count, 12u);
    // Sign at x 5 carries the board at z 1; Bits is raised 3 and turned a quarter about Y,
    // and its Fold child doubled on top of that.
    ExpectNear(whole->vertices[0].position, {5, -1, 1}, "board corner");
    ExpectNear(whole->vertices[5].position, {0, 4, -1}, "ridge corner under the turn");
    ExpectNear(whole->vertices[whole->vertices.size() - 1].position, {0, 3, -4},
               "crease corner under the turn and the scale");
    // The turn turns the normals too: the ridge's last corner leaned to +X, now to -Z.
    ExpectNear(whole->vertices[7].normal, glm::normalize(glm::vec3(0, 1, -1)), "turned normal");

    auto board = LoadModelMesh(file, "Sign");
    ASSERT_TRUE(board);
    ExpectNear(board->boundsMin, {-2, -1, 1}, "Sign without its own place");
    ExpectNear(board->boundsMax, {2, 1, 1}, "Sign without its own place");
    EXPECT_EQ(board->vertices[0].color, glm::vec4(1, 0, 0, 1));  // ubyte colours
    EXPECT_EQ(board->vertices[4].color, glm::vec4(1));           // none authored: white
    EXPECT_EQ(board->vertices[2].uv, glm::vec2(1, 1));

    // Shared corners keep the normals they were given (smooth); split ones stay hard.
    auto ridge = LoadModelMesh(file, "Ridge");
    ASSERT_TRUE(ridge);
    EXPECT_EQ(ridge->vertices.size(), 4u);
    ExpectNear(ridge->vertices[1].normal, {0, 1, 0}, "smooth ridge");
    auto crease = LoadModelMesh(file, "Crease");
    ASSERT_TRUE(crease);
    EXPECT_EQ(crease->vertices.size(), 6u);
    ExpectNear(crease->vertices[2].normal, glm::normalize(glm::vec3(-1, 1, 0)), "hard crease");
    ExpectNear(crease->vertices[3].normal, glm::normalize(glm::vec3(1, 1, 0)), "hard crease");
    EXPECT_EQ(crease->vertices[0].color, glm::vec4(0, 1, 0, 1));  // ushort rgb colours
  }
}

TEST(ModelLoader, ABrokenModelLogsWhatWasWrongAndGivesNothing) {
  EngineOptions o;
  o.assetDir = std::string(GRITLINE_TEST_FIXTURES) + "/render_assets";
  Engine engine(o);
  struct Case {
    const char* file;
    const char* part;
    const char* says;
  } cases[] = {
      {"models/Nowhere", "", "Model models/Nowhere not found"},
      {"models/bad/Garbage.gltf", "", "models/bad/Garbage.gltf is not a readable glTF"},
      {"models/bad/Truncated.glb", "", "models/bad/Truncated.glb is not a readable glTF"},
      {"models/bad/NoBuffer.gltf", "", "models/bad/NoBuffer.gltf is not a readable glTF"},
      {"models/bad/BadIndex.gltf", "Ridge", "index 9 out of range"},
      {"models/bad/Short.gltf", "", "runs past the end of its buffer"},
      {"models/bad/Points.gltf", "", "is not made of triangles"},
      {"models/Two", "Gatepost", "models/Two.gltf has no node or mesh named \"Gatepost\""},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_EQ(LoadModelMesh(c.file, c.part), nullptr) << c.file;
    EXPECT_TRUE(log.Contains(c.says))
        << c.file << ": " << (log.lines().empty() ? "" : log.lines()[0].msg);
    EXPECT_EQ(log.lines().size(), 1u) << c.file;
  }
}

// Drawn: each part takes its own slot and the vertex colour tints it; a missing model
// leaves its object empty and the frame goes on.
TEST_F(Models, EachPartDrawsWithItsSlotTintedByItsVertexColours) {
  MainCamera({0, 0, -6}, {0, 0, 0});
  Settings();
  auto unlit = [](Color c) {
    auto m = std::make_shared<Material>("Unlit");
    m->color = c;
    return m;
  };
  GameObject* sign = engine_->CreateGameObject("Sign");
  sign->transform().localPosition = {0, 0, -1};
  auto* f = sign->AddComponent<MeshFilter>();
  f->model.path = "models/Two";
  f->part = "Sign";
  sign->AddComponent<MeshRenderer>()->setSharedMaterials(
      {unlit(Color::White()), unlit({0, 0, 1, 1})});
  GameObject* lost = engine_->CreateGameObject("Lost");
  auto* lf = lost->AddComponent<MeshFilter>();
  lf->model.path = "models/Nowhere";
  lost->AddComponent<MeshRenderer>()->setSharedMaterials({unlit(Color::White())});
  LogCapture log;
  Render();
  Render();
  // The board's +X half (red by its corners) is on the right of the picture.
  Px redHalf = At(w / 2 + 20, h / 2), blueHalf = At(w / 2 - 20, h / 2);
  EXPECT_GT(redHalf.r, 200);
  EXPECT_LT(redHalf.g + redHalf.b, 40);
  EXPECT_GT(blueHalf.b, 200);
  EXPECT_LT(blueHalf.r + blueHalf.g, 40);
  EXPECT_EQ(log.Count("models/Nowhere"), 1);
  EXPECT_EQ(lf->sharedMesh(), nullptr);
}

}  // namespace
}  // namespace gl
