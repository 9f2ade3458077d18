// How the lit shader shades: light adds in linear values, the ambient comes from a sky and a
// ground hemisphere, and on the levels that can afford it light follows smooth normals per
// pixel. Each case runs on a per-vertex level (Low) and a per-pixel one (High).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/ContactShadow.h"
#include "platform/render/SnowFall.h"
#include "support/OffscreenWindow.h"

namespace gl {
namespace {

class Lighting : public test::OffscreenWindow {};

constexpr int kLow = 1, kHigh = 3;

// Half the ambient and half the sun on a white face: added in gamma values they would make
// full white; added as light they make linear 0.43, shown as 174.
TEST_F(Lighting, LightAddsInLinearValuesAndIsShownGammaEncoded) {
  MainCamera({0, 0, -10}, {0, 0, 0});
  Shape("Face", Mesh::Box(), {0, 0, 0}, {8, 8, 1}, Plain(Color::White()));
  Sun({0, 0, 0}, {0.5f, 0.5f, 0.5f, 1})->shadows = Light::LightShadows::None;
  Settings()->ambientLight = {0.5f, 0.5f, 0.5f, 1};
  for (int level : {kLow, kHigh}) {
    Render(level);
    Px c = At(w / 2, h / 2);
    EXPECT_NEAR(c.r, 174, 3) << "level " << level;
    EXPECT_NEAR(c.b, 174, 3) << "level " << level;
  }
}

// Black flat ambient, no sun: a face that looks up shows the sky's colour, one that looks down
// the ground's, and an upright one half of each.
TEST_F(Lighting, AmbientComesFromTheSkyAboveAndTheGroundBelow) {
  MainCamera({0, 0, -10}, {0, 0, 0});
  Shape("Ceiling", Mesh::Box(), {0, 2, 0}, {4, 0.1f, 4}, Plain(Color::White()));
  Shape("Floor", Mesh::Box(), {0, -2, 0}, {4, 0.1f, 4}, Plain(Color::White()));
  Shape("Wall", Mesh::Box(), {3.5f, 0, 0}, {1, 1, 1}, Plain(Color::White()));
  Sun({50, 0, 0}, Color::White(), 0);
  RenderSettings* rs = Settings();
  rs->ambientLight = Color::Black();
  rs->ambientSkyColor = {0, 0, 1, 1};
  rs->ambientGroundColor = {1, 0, 0, 1};
  for (int level : {kLow, kHigh}) {
    Render(level);
    Px ceiling = At(w / 2, 81), floor = At(w / 2, 39), wall = At(116, h / 2);
    EXPECT_GT(ceiling.r, 150) << level;  // its underside faces the ground
    EXPECT_LT(ceiling.b, 30) << level;
    EXPECT_GT(floor.b, 150) << level;  // its top faces the sky
    EXPECT_LT(floor.r, 30) << level;
    EXPECT_NEAR(wall.r, 186, 4) << level;  // linear 0.5 of each
    EXPECT_NEAR(wall.b, 186, 4) << level;
  }
}

// A square whose corner normals lean outwards like a dome's, the sun straight at it: per
// vertex every corner gets the same light and so does the whole square; per pixel the middle,
// whose normal faces the sun, is brighter than the corners.
TEST_F(Lighting, PerPixelLightFollowsSmoothNormalsOnTheHighLevels) {
  auto dome = std::make_shared<Mesh>();
  for (glm::vec2 p : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
    dome->vertices.push_back(
        {{p.x * 3, p.y * 3, 0}, glm::normalize(glm::vec3(p.x, p.y, -1)), {0, 0}});
  dome->indices = {0, 1, 2, 0, 2, 3};
  dome->RecalculateBounds();
  MainCamera({0, 0, -10}, {0, 0, 0});
  Shape("Dome", dome, {0, 0, 0}, {1, 1, 1}, Plain(Color::White()));
  // Half a sun keeps both below the tone map's shoulder, which would squeeze them together.
  Sun({0, 0, 0}, Color::White(), 0.5f)->shadows = Light::LightShadows::None;
  Settings()->ambientLight = Color::Black();
  Render(kLow);
  Px middle = At(w / 2, h / 2), corner = At(55, 35);
  EXPECT_NEAR(middle.r, corner.r, 2);
  Render(kHigh);
  middle = At(w / 2, h / 2);
  corner = At(55, 35);
  EXPECT_GT(middle.r, corner.r + 20) << middle.r << " vs " << corner.r;
}

// Glossy finishes mirror the scene's sky: a black glossy floor seen edge-on mirrors far more of
// it than a black glossy wall seen face-on (Fresnel); a metal tints what it mirrors with its
// own colour, paint under a clear coat does not; matte surfaces, and every surface on a cheap
// level, mirror nothing. No sun and no ambient, so all the light seen is mirrored sky.
TEST_F(Lighting, GlossyFinishesMirrorTheSkyByFresnelAndMetalTintsIt) {
  MainCamera({0, 1, -10}, {0, 1, 0});
  Sun({50, 0, 0}, Color::White(), 0)->shadows = Light::LightShadows::None;
  RenderSettings* rs = Settings();
  rs->skyboxMaterial.path = "materials/Sky";
  rs->ambientLight = Color::Black();
  struct Finish {
    const char* name;
    Color color;
    float metallic, glossiness, clearCoat;
  } finishes[] = {
      {"matte", Color::Black(), 0, 0, 0},
      {"glass", Color::Black(), 0, 1, 0},
      {"paint", {0.8f, 0.05f, 0.05f, 1}, 0, 0.3f, 1},
      {"metal", {0.9f, 0.1f, 0.1f, 1}, 1, 0.8f, 0},
  };
  auto floor = Plain(Color::Black()), wall = Plain(Color::Black());
  Shape("Floor", Mesh::Plane(), {0, 0, 0}, {10, 1, 10}, floor);
  Shape("Wall", Mesh::Box(), {0, 2.2f, 0}, {3, 1.6f, 0.2f}, wall);
  for (const Finish& f : finishes) {
    for (auto& m : {floor, wall}) {
      m->color = f.color;
      m->SetFloat("_Metallic", f.metallic);
      m->SetFloat("_Glossiness", f.glossiness);
      m->SetFloat("_ClearCoat", f.clearCoat);
    }
    Render(kLow);
    Px lowFloor = At(w / 2, 45), lowWall = At(w / 2, 80);
    Render(kHigh);
    Px grazed = At(w / 2, 45), faceOn = At(w / 2, 80);
    if (f.glossiness == 0) {
      EXPECT_EQ(grazed.sum(), 0) << f.name;
      EXPECT_EQ(faceOn.sum(), 0) << f.name;
      continue;
    }
    // The cheap levels shade every finish matte: black, or the paint's red in no light.
    EXPECT_EQ(lowFloor.sum(), 0) << f.name;
    EXPECT_EQ(lowWall.sum(), 0) << f.name;
    if (f.metallic == 0) {
      EXPECT_GT(grazed.sum(), faceOn.sum() + 150)
          << f.name << ": " << grazed.sum() << " edge-on vs " << faceOn.sum() << " face-on";
      // The fixture's sky is blue over a pale horizon; red paint does not tint it.
      EXPECT_GT(grazed.b, grazed.r) << f.name << " mirrors the sky as it is";
    } else {
      EXPECT_GT(faceOn.r, faceOn.b + 60) << f.name << " mirrors the sky in its own red";
      EXPECT_GT(faceOn.r, 100) << f.name;
    }
  }
}

// Every quality level draws a picture: a small scene of sky, ground, a glossy box, a contact
// shade and snow is neither black nor one flat colour on any of them.
TEST_F(Lighting, EveryLevelDrawsAPictureThatIsNeitherBlackNorUniform) {
  Camera* cam = MainCamera({0, 3, -8}, {0, 0.5f, 0});
  cam->clearFlags = Camera::ClearFlags::Skybox;
  Shape("Ground", Mesh::BuiltIn("plane"), {0, 0, 0}, {4, 1, 4}, Plain({0.5f, 0.4f, 0.3f, 1}));
  auto paint = Plain({0.7f, 0.1f, 0.1f, 1});
  paint->SetFloat("_ClearCoat", 1);
  Shape("Box", Mesh::BuiltIn("box"), {0, 0.6f, 0}, {2, 1.2f, 4}, paint)
      ->AddComponent<ContactShadow>();
  engine_->CreateGameObject("Snow")->AddComponent<SnowFall>();
  Sun({50, -35, 0}, Color::White());
  RenderSettings* rs = Settings();
  rs->skyboxMaterial.path = "materials/Sky";
  rs->ambientSkyColor = {0.4f, 0.45f, 0.55f, 1};
  rs->ambientGroundColor = {0.3f, 0.25f, 0.2f, 1};
  for (int level = 0; level <= 5; ++level) {
    Render(level);
    double sum = 0, sq = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        double v = At(x, y).sum() / 3.0;
        sum += v;
        sq += v * v;
      }
    double n = double(w) * h, mean = sum / n,
           spread = std::sqrt(std::max(0.0, sq / n - mean * mean));
    EXPECT_GT(mean, 40) << "level " << level;
    EXPECT_GT(spread, 15) << "level " << level;
  }
}

}  // namespace
}  // namespace gl
