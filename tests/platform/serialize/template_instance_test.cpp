#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "app/AllTypes.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/serialize/TemplateInstance.h"

using namespace gl;

// The scenery templates land under their objects, their road follows the scene's own smoothed
// path through a "/Path" ref and lies on the scene's ground with their terrain, every material
// they name exists, and a missing template is logged without stopping the scene.
TEST(TemplateInstance, PlacesSceneryThatFollowsTheScenePath) {
  RegisterAllTypes();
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
    // A closed ribbon over the circuit's samples: four nodes of eight steps, back to the start,
    // each a row across with a vertex every two metres or less.
    ASSERT_EQ(mesh->vertices.size() % 33u, 0u);
    size_t row = mesh->vertices.size() / 33u;
    EXPECT_GE(float(row - 1) * 2.f, mf->width);
    // The ribbon starts at the first node in world space whatever the holder's height, and
    // it lies just above the ground the wheels touch, edges and middle alike.
    glm::vec3 mid = (mesh->vertices[0].position + mesh->vertices[row - 1].position) * 0.5f;
    glm::vec3 world = roadT->TransformPoint(mid);
    EXPECT_NEAR(world.x, 40, 1e-3);
    EXPECT_NEAR(world.z, 0, 1e-3);
    auto* ground = e.FindPath("Terrain")->GetComponent<TerrainCollider>();
    for (size_t i : {0u, 1u, 17u, 40u}) {
      glm::vec3 w = roadT->TransformPoint(mesh->vertices[i].position);
      EXPECT_NEAR(w.y, ground->SampleHeight(w) + mf->groundOffset, 1e-3) << i;
    }
    EXPECT_GT(mf->groundOffset, 0);
    // The terrain copies the collider's samples: the middle one is 0.5 x 4 high at the origin.
    Transform* terrainT = ti->instance()->transform().Find("Terrain");
    ASSERT_NE(terrainT, nullptr);
    auto* tf = terrainT->gameObject()->GetComponent<MeshFilter>();
    auto tmesh = tf->sharedMesh();
    ASSERT_NE(tmesh, nullptr);
    EXPECT_EQ(tmesh->vertices.size(), 3u * 3u);  // four smooth cells share their corners
    bool centre = false;
    for (const Vertex& v : tmesh->vertices) {
      glm::vec3 w = terrainT->TransformPoint(v.position);
      if (glm::length(glm::vec2(w.x, w.z)) < 1e-3f) {
        centre = true;
        EXPECT_NEAR(w.y, 2 + tf->groundOffset, 1e-3);
      }
    }
    EXPECT_TRUE(centre);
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
