#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PlatformTypes.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/serialize/TemplateInstance.h"

using namespace gl;

// The scenery templates land under their objects, their road follows the scene's own path
// through a "/Path" ref, every material they name exists, and a missing template is logged
// without stopping the scene.
TEST(TemplateInstance, PlacesSceneryThatFollowsTheScenePath) {
  RegisterPlatformTypes();
  std::vector<std::string> errors;
  int sink = Log::AddSink([&](LogLevel l, const std::string& m) {
    if (l == LogLevel::Error) errors.push_back(m);
  });
  EngineOptions o;
  o.seed = 1;
  Engine e(o);
  ASSERT_TRUE(e.LoadFirstScene(std::string(GRITLINE_TEST_FIXTURES) + "/scenery.scene.json"));
  e.Frame(1.0 / 60, 1.0 / 60);

  GameObject* path = e.FindPath("Path");
  ASSERT_NE(path, nullptr);
  for (const char* root : {"Scenery", "Snow"}) {
    SCOPED_TRACE(root);
    GameObject* holder = e.FindPath(root);
    auto* ti = holder->GetComponent<TemplateInstance>();
    ASSERT_NE(ti->instance(), nullptr);
    EXPECT_EQ(ti->instance()->parentObject(), holder);
    Transform* roadT = ti->instance()->transform().Find("Road");
    ASSERT_NE(roadT, nullptr);
    auto* mf = roadT->gameObject()->GetComponent<MeshFilter>();
    EXPECT_EQ(mf->pathSource.get(), path);
    auto mesh = mf->sharedMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertices.size(), 2u * 5u);  // a closed ribbon over four nodes
    // The ribbon runs through the nodes in world space whatever the holder's height.
    glm::vec3 mid = (mesh->vertices[0].position + mesh->vertices[1].position) * 0.5f;
    glm::vec3 world = roadT->TransformPoint(mid);
    EXPECT_NEAR(world.x, 40, 1e-3);
    EXPECT_NEAR(world.z, 0, 1e-3);
  }
  EXPECT_EQ(e.FindObjectsOfType<Light>().size(), 2u);
  ASSERT_NE(RenderSettings::skybox(), nullptr);
  EXPECT_EQ(RenderSettings::skybox()->shaderKind(), ShaderKind::Sky);
  for (MeshRenderer* r : e.FindObjectsOfType<MeshRenderer>())
    for (auto& m : r->sharedMaterials())
      EXPECT_EQ(m->name.find("(missing)"), std::string::npos) << m->name;

  ASSERT_FALSE(errors.empty());
  for (auto& m : errors) EXPECT_NE(m.find("NoSuchScenery"), std::string::npos) << m;
  Log::RemoveSink(sink);
}
