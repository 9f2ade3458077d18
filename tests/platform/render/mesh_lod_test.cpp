// A model part with a lighter level of detail: the full mesh is drawn near the camera and the
// light one past its distance (nearer at the cheap quality levels), shadows included; a light part
// that cannot load is said once and the full mesh is drawn at every distance.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/ModelLoader.h"
#include "support/OffscreenWindow.h"

namespace gl {
namespace {

class MeshLod : public test::OffscreenWindow {
 protected:
  MeshFilter* Model(const char* lodPart, float lodDistance, bool modelled = true) {
    GameObject* g = engine_->CreateGameObject("Sign");
    auto* f = g->AddComponent<MeshFilter>();
    if (modelled) {
      f->model.path = "models/Two";
      f->part = "Sign";
    }
    f->lodPart = lodPart;
    f->lodDistance = lodDistance;
    g->AddComponent<MeshRenderer>()->setSharedMaterials({Plain(Color::White())});
    return f;
  }
  int TrianglesAt(MeshFilter* f, float distance, int quality = 3) {
    f->transform().localPosition = {0, 0, distance};
    Render(quality);
    return host_->renderer().stats().triangles;
  }
};

TEST_F(MeshLod, TheLightMeshIsDrawnPastItsDistance) {
  MainCamera({0, 0, 0}, {0, 0, 1});
  Settings();
  const int full = int(LoadModelMesh("models/Two", "Sign")->indices.size() / 3);
  const int light = int(LoadModelMesh("models/Two", "Ridge")->indices.size() / 3);
  ASSERT_NE(full, light);
  MeshFilter* f = Model("Ridge", 20);
  EXPECT_EQ(TrianglesAt(f, 8), full);
  EXPECT_EQ(TrianglesAt(f, 19), full);
  EXPECT_EQ(TrianglesAt(f, 30), light);
  EXPECT_EQ(TrianglesAt(f, 8), full);  // and back
  // The cheap levels swap nearer (Low at half the distance), the rich ones further.
  EXPECT_EQ(TrianglesAt(f, 15, 1), light);
  EXPECT_EQ(TrianglesAt(f, 8, 1), full);
  EXPECT_EQ(TrianglesAt(f, 25, 5), full);
}

TEST_F(MeshLod, NoLightMeshDrawsTheFullOneEverywhere) {
  MainCamera({0, 0, 0}, {0, 0, 1});
  Settings();
  const int model = int(LoadModelMesh("models/Two", "Sign")->indices.size() / 3);
  const int box = int(Mesh::BuiltIn("box")->indices.size() / 3);
  struct Case {
    const char* lodPart;
    float lodDistance;
    bool modelled;
    const char* says;  // the one line it is worth, or none
  } cases[] = {
      {"", 20, true, nullptr},                                  // no light mesh named
      {"Ridge", 0, true, nullptr},                              // no distance: never switched
      {"Nowhere", 20, true, "Nowhere"},                         // a part the model lacks
      {"Ridge", 20, false, "lodPart \"Ridge\" needs a model"},  // a built-in shape has no parts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says ? c.says : c.lodPart);
    LogCapture log;
    MeshFilter* f = Model(c.lodPart, c.lodDistance, c.modelled);
    const int full = c.modelled ? model : box;
    EXPECT_EQ(TrianglesAt(f, 30), full);
    EXPECT_EQ(TrianglesAt(f, 40), full);
    if (c.says) {
      EXPECT_EQ(log.Count(c.says), 1);
    } else {
      EXPECT_TRUE(log.lines().empty());
    }
    f->gameObject()->SetActive(false);
  }
}

}  // namespace
}  // namespace gl
