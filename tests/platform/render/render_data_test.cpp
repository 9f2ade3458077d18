/*
 * Checks the data that drawing starts from: textures computed from JSON descriptions, materials
 * read from asset files, meshes built from a filter's fields, and the scene's sky. Textures are
 * judged by sampling single pixels, meshes by their counts and bounds, and materials largely by
 * identity, since one path must give one shared object until a renderer asks for its own copies.
 * Each test builds its Engine before touching an asset. Bad input is judged by both the result and
 * the log, so where a LogCapture is declared decides which step has to produce the message.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"

namespace gl {
namespace {

// Sets the asset root to the fixtures folder, so that a path such as materials/Dirt resolves under
// render_assets. The texture tests do without it because their descriptions are inline.
EngineOptions RenderAssets() {
  EngineOptions o;
  o.assetDir = std::string(GRITLINE_TEST_FIXTURES) + "/render_assets";
  return o;
}

TEST(Texture, ProceduralKinds) {
  Engine e;
  struct Case {
    const char* json;
    bool ok;
  } cases[] = {
      {R"({"kind": "solid", "size": 4, "colors": ["#ff0000"]})", true},
      {R"({"kind": "stripes", "size": 8, "count": 2, "colors": ["#000000", "#ffffff"]})", true},
      {R"({"kind": "checks", "size": 8, "count": 2, "colors": ["#000000", "#ffffff"]})", true},
      {R"({"kind": "noise", "size": 8, "colors": ["#000000", "#ffffff"]})", true},
      {R"({"kind": "camouflage", "size": 8, "colors": ["#334422", "#556633", "#221a10"]})", true},
      {R"({"kind": "edged", "size": 8, "colors": ["#334422", "#556633"]})", true},
      {R"({"kind": "twoTone", "size": 8, "colors": ["#334422", "#556633"]})", true},
      {R"({"kind": "racing", "size": 8, "colors": ["#334422", "#556633"]})", true},
      {R"({"kind": "plaid"})", false},
      {R"({"kind": "solid", "colors": "red"})", false},
  };
  for (auto& c : cases) {
    // A new capture for each case keeps one case's message from satisfying the next one's check.
    LogCapture log;
    auto t = Texture::FromDescription(Json::parse(c.json), "case");
    EXPECT_EQ(t != nullptr, c.ok) << c.json;
    if (!c.ok) {
      EXPECT_FALSE(log.lines().empty()) << c.json;
    }
  }
  auto stripes = Texture::FromDescription(
      Json::parse(
          R"({"kind": "stripes", "size": 8, "count": 2, "colors": ["#000000", "#ffffff"]})"),
      "s");
  // Stripes change along y: the first row has the first colour and the last row the second.
  EXPECT_EQ(stripes->GetPixel(0, 0).r, 0.f);
  EXPECT_EQ(stripes->GetPixel(0, 7).r, 1.f);
  auto checks = Texture::FromDescription(
      Json::parse(R"({"kind": "checks", "size": 8, "count": 2, "colors": ["#000000", "#ffffff"]})"),
      "c");
  // With two checks a side, crossing the texture in x alone changes the colour, while crossing it
  // in both x and y changes it twice and so returns to the first.
  EXPECT_NE(checks->GetPixel(0, 0).r, checks->GetPixel(7, 0).r);
  EXPECT_EQ(checks->GetPixel(0, 0).r, checks->GetPixel(7, 7).r);
  // A road's face: the third colour down both sides (u across), the body between them.
  auto edged = Texture::FromDescription(
      Json::parse(
          R"({"kind": "edged", "size": 20, "border": 0.1, "colors": ["#000000", "#000000", "#ff0000"]})"),
      "e");
  // A border of 0.1 on 20 pixels is 2 columns a side, so x = 1 and x = 18 are the innermost border
  // columns: their centres lie at u = 0.075 and 0.925.
  for (int y : {0, 9, 19}) {
    EXPECT_EQ(edged->GetPixel(1, y).r, 1.f) << y;
    EXPECT_EQ(edged->GetPixel(18, y).r, 1.f) << y;
    EXPECT_EQ(edged->GetPixel(10, y).r, 0.f) << y;
  }
  // With a fourth colour, two worn lanes run where the wheels go, a third of the way in from
  // each edge; the crown of the road between them and the edges stay as they were.
  auto worn = Texture::FromDescription(Json::parse(R"({"kind": "edged", "size": 40, "border": 0.05,
                      "colors": ["#000000", "#000000", "#ff0000", "#00ff00"]})"),
                                       "w");
  for (int y : {0, 13, 39}) {
    EXPECT_GT(worn->GetPixel(12, y).g, 0.5f) << y;  // u = 0.31
    EXPECT_GT(worn->GetPixel(27, y).g, 0.5f) << y;  // u = 0.69
    EXPECT_EQ(worn->GetPixel(20, y).g, 0.f) << y;   // the crown
    EXPECT_EQ(worn->GetPixel(0, y).r, 1.f) << y;
    // Pixel 5 has its centre at u = 0.1375, past the 0.05 border but short of the worn lane, so no
    // green may reach it.
    EXPECT_EQ(worn->GetPixel(5, y).g, 0.f) << y;
  }
}

// A car's paints: u runs across its body and v up it. Two-tone is the first colour low on the
// body with a line of the third where they meet; racing bands run either side of the middle.
TEST(Texture, PaintPatternsSitAcrossAndUpTheBody) {
  Engine e;
  auto two = Texture::FromDescription(
      Json::parse(
          R"({"kind": "twoTone", "size": 40, "border": 0.3, "colors": ["#ff0000", "#0000ff", "#ffffff"]})"),
      "t");
  // Only the white line has any green, so that channel tells it from both body colours. Row 11 has
  // its centre at 11.5 / 40 = 0.2875, just under the 0.3 border.
  for (int x : {0, 20, 39}) {
    EXPECT_EQ(two->GetPixel(x, 2).r, 1.f) << x;
    EXPECT_EQ(two->GetPixel(x, 2).b, 0.f) << x;
    EXPECT_EQ(two->GetPixel(x, 11).g, 1.f) << x;  // the line at 0.3 of the height
    EXPECT_EQ(two->GetPixel(x, 30).b, 1.f) << x;
    EXPECT_EQ(two->GetPixel(x, 30).r, 0.f) << x;
  }
  auto racing = Texture::FromDescription(
      Json::parse(
          R"({"kind": "racing", "size": 40, "border": 0.2, "colors": ["#ff0000", "#ffffff"]})"),
      "r");
  // Red has no green and white is full green, so the green channel alone shows where a band lies.
  // Pixels 15 and 24 mirror each other about the middle, with centres at u = 0.3875 and 0.6125.
  for (int y : {0, 39}) {
    EXPECT_EQ(racing->GetPixel(20, y).g, 0.f) << "the gap between the bands";
    EXPECT_EQ(racing->GetPixel(24, y).g, 1.f) << "a band";
    EXPECT_EQ(racing->GetPixel(15, y).g, 1.f) << "the other band";
    EXPECT_EQ(racing->GetPixel(0, y).g, 0.f) << "the side";
    EXPECT_EQ(racing->GetPixel(36, y).g, 0.f) << "the side";
  }
}

TEST(Material, LoadsSharedAndReportsBadFiles) {
  Engine e(RenderAssets());
  auto dirt = Material::Load("materials/Dirt");
  ASSERT_TRUE(dirt);
  EXPECT_EQ(dirt->shaderKind(), ShaderKind::Standard);
  EXPECT_NEAR(dirt->color.r, 0x8a / 255.f, 1e-4);
  ASSERT_TRUE(dirt->mainTexture);
  EXPECT_EQ(dirt->mainTexture->width(), 16);
  EXPECT_FLOAT_EQ(dirt->GetFloat("_Glossiness"), 0.1f);
  // Compares pointers: a second load must return the same object, not an equal one.
  EXPECT_EQ(Material::Load("materials/Dirt"), dirt);

  LogCapture log;
  EXPECT_EQ(Material::Load("materials/Nowhere"), nullptr);
  EXPECT_TRUE(log.Contains("materials/Nowhere"));
  // Unlike a missing file, which gives null, a file with a bad value still gives a material, and
  // its colour stays at the white default.
  auto bad = Material::Load("materials/Bad");
  EXPECT_TRUE(log.Contains("Bad.json"));
  ASSERT_TRUE(bad);  // the rest of the file still loads
  EXPECT_EQ(bad->color, Color::White());

  Material m;
  m.setShader("Transparent/Diffuse");
  EXPECT_TRUE(m.transparent());
  m.setShader("No/Such");
  // An unknown shader name is logged and leaves the previous shader in place.
  EXPECT_EQ(m.shaderName(), "Transparent/Diffuse");
  EXPECT_TRUE(log.Contains("No/Such"));
}

TEST(MeshRenderer, InstancesLeaveTheSharedMaterialAlone) {
  Engine e(RenderAssets());
  GameObject* a = e.CreateGameObject("A");
  GameObject* b = e.CreateGameObject("B");
  Json data =
      Json::parse(R"({"materials": [{"asset": "materials/Dirt"}, {"asset": "materials/Gone"}]})");
  for (GameObject* g : {a, b}) {
    auto* r = g->AddComponent<MeshRenderer>();
    ReadContext ctx;
    Reflector rd = Reflector::Reading(data, ctx, "$");
    r->Reflect(rd);
  }
  auto* ra = a->GetComponent<MeshRenderer>();
  auto* rb = b->GetComponent<MeshRenderer>();
  // Declared after Reflect, so the missing asset has to be reported when the materials are first
  // asked for. The list still has two entries, which keeps later slots in step with their
  // submeshes.
  LogCapture log;
  ASSERT_EQ(ra->sharedMaterials().size(), 2u);
  EXPECT_EQ(ra->sharedMaterials()[0], rb->sharedMaterials()[0]);
  EXPECT_TRUE(log.Contains("materials/Gone"));
  // materials() hands out this renderer's own copies, so the edits must show neither on the other
  // renderer nor on the material that Load returns. The copy still remembers the asset path it
  // came from.
  ra->materials()[0]->setShader("Transparent/Diffuse");
  ra->materials()[0]->color.a = 0.3f;
  EXPECT_EQ(rb->sharedMaterial()->shaderName(), "Standard");
  EXPECT_EQ(Material::Load("materials/Dirt")->color.a, 1.f);
  EXPECT_EQ(ra->material()->assetPath, "materials/Dirt");
}

TEST(MeshFilter, ShapesRoadsAndTerrain) {
  Engine e(RenderAssets());
  GameObject* g = e.CreateGameObject("Road");
  auto* f = g->AddComponent<MeshFilter>();
  f->mesh = "road";
  f->width = 4;
  f->points = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}};
  auto road = f->sharedMesh();
  ASSERT_TRUE(road);
  EXPECT_EQ(road->vertices.size(), 10u);  // closed: the first pair again at the end
  // Four points in a closed loop make four segments, each of two triangles, or six indices.
  EXPECT_EQ(road->indices.size(), 4u * 6u);
  // The first cross-section spans the width at right angles to the loop's direction there.
  EXPECT_NEAR(glm::length(road->vertices[0].position - road->vertices[1].position), 4.f, 1e-4);

  f->mesh = "terrain";
  f->size = {50, 5, 50};
  f->resolution = 8;
  // The filter already holds the road mesh, so Rebuild comes between changing the fields and
  // asking for the mesh again.
  f->Rebuild();
  auto terrain = f->sharedMesh();
  ASSERT_TRUE(terrain);
  // A resolution of 8 means 8 by 8 cells of two triangles, 384 indices. The ground is centred on
  // its origin, so a width of 50 starts at x = -25.
  EXPECT_EQ(terrain->indices.size(), 8u * 8u * 6u);
  EXPECT_LE(terrain->boundsMax.y, 5.f);
  EXPECT_GE(terrain->boundsMin.x, -25.f);

  f->mesh = "teapot";
  f->Rebuild();
  LogCapture log;
  EXPECT_EQ(f->sharedMesh(), nullptr);
  EXPECT_TRUE(log.Contains("teapot"));
  for (const char* n : {"box", "cylinder", "sphere", "plane"}) EXPECT_TRUE(Mesh::BuiltIn(n)) << n;
}

TEST(RenderSettings, SkyMaterialIsSharedAndTurns) {
  Engine e(RenderAssets());
  GameObject* g = e.CreateGameObject("Settings");
  auto* s = g->AddComponent<RenderSettings>();
  s->skyboxMaterial.path = "materials/Sky";
  e.Frame(1.0 / 60, 1.0 / 60);
  auto sky = RenderSettings::skybox();
  ASSERT_TRUE(sky);
  EXPECT_EQ(sky->shaderKind(), ShaderKind::Sky);
  EXPECT_TRUE(sky->HasProperty("_Rotation"));
  // Writes to the shared sky itself, not to a copy as a renderer's materials() would give, so
  // loading the same path again must show the new angle.
  sky->SetFloat("_Rotation", 45);
  EXPECT_FLOAT_EQ(Material::Load("materials/Sky")->GetFloat("_Rotation"), 45.f);
}

}  // namespace
}  // namespace gl
