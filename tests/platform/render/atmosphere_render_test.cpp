// The atmosphere: distance and height fog, and falling snow. Far ground takes the sky's horizon
// colour, so it meets the sky with no seam, and on the per-pixel levels each pixel fogs by its
// own distance.
#include <gtest/gtest.h>

#include "platform/render/SnowFall.h"
#include "support/OffscreenWindow.h"

namespace gl {
namespace {

class Fog : public test::OffscreenWindow {
 protected:
  // Two triangles of flat ground from 1 m to 5 km ahead, `half` metres to either side: per
  // vertex its fog could only be worked out at its corners.
  static std::shared_ptr<Mesh> FarGround(float half) {
    auto m = std::make_shared<Mesh>();
    for (glm::vec2 p :
         {glm::vec2(-half, 1), glm::vec2(half, 1), glm::vec2(half, 5000), glm::vec2(-half, 5000)})
      m->vertices.push_back({{p.x, 0, p.y}, {0, 1, 0}, {0, 0}});
    m->indices = {0, 2, 1, 0, 3, 2};
    m->RecalculateBounds();
    return m;
  }
  RenderSettings* Scene(float groundHalfWidth = 5000) {
    Camera* cam = MainCamera({0, 2, 0}, {0, 2, 10});
    cam->clearFlags = Camera::ClearFlags::Skybox;
    cam->farClipPlane = 6000;
    Shape("Ground", FarGround(groundHalfWidth), {0, 0, 0}, {1, 1, 1}, Plain({0.5f, 0.3f, 0.1f, 1}));
    Sun({50, 0, 0}, Color::White());
    RenderSettings* rs = Settings();
    rs->skyboxMaterial.path = "materials/Sky";  // horizon #cfe0ef
    rs->fog = true;
    rs->fogStartDistance = 5;
    rs->fogEndDistance = 40;
    return rs;
  }
};

// The fixture sky's horizon colour as the screen shows it: decoded, tone-mapped, encoded.
constexpr int kHorizon[3] = {206, 218, 225};

TEST_F(Fog, FarGroundTakesTheSkysHorizonColourWithNoSeam) {
  Scene();
  for (int level : {1, 3}) {
    Render(level);
    // Rows 2 to 4 under the horizon are ground 60 to 120 m off, past the fog's end.
    for (int row = 2; row <= 4; ++row) {
      Px g = At(w / 2, h / 2 - row);
      EXPECT_NEAR(g.r, kHorizon[0], 4) << "level " << level << " row " << row;
      EXPECT_NEAR(g.g, kHorizon[1], 4) << "level " << level << " row " << row;
      EXPECT_NEAR(g.b, kHorizon[2], 4) << "level " << level << " row " << row;
    }
    // The sky's row just over the horizon is within its own first step of the fogged ground
    // under it: no line between them (the sky's gradient climbs steeply from the horizon).
    Px ground = At(w / 2, h / 2 - 2), sky = At(w / 2, h / 2);
    EXPECT_LE(std::abs(sky.r - ground.r) + std::abs(sky.g - ground.g) + std::abs(sky.b - ground.b),
              30)
        << "level " << level << ": sky " << sky.r << "," << sky.g << "," << sky.b;
  }
}

// On the per-pixel levels a pixel fogs by its own distance, so the middle of one long triangle
// is as fogged as its far end; per vertex it would be half way.
TEST_F(Fog, PerPixelLevelsFogEachPixelByItsDistance) {
  // Narrow, so its near corners are close to the eye and clear of fog.
  RenderSettings* rs = Scene(20);
  rs->fogColorFromSky = false;
  rs->fogColor = Color::White();
  rs->fogStartDistance = 20;
  rs->fogEndDistance = 60;
  // 3 rows down the ground is some 70 m off, past the fog's end: white fog, shown at 230
  // through the tone map.
  Render(3);
  Px mid = At(w / 2, h / 2 - 3);
  EXPECT_GT(mid.sum(), 3 * 225) << mid.r << "," << mid.g << "," << mid.b;
  // Per vertex (the cheap form) the triangle's near corners, clear of fog, still show there.
  Render(1);
  EXPECT_LT(At(w / 2, h / 2 - 3).sum(), 3 * 150);
}

// Ground cut into triangles short beside the fog's depth is fogged at their corners, the
// cheap way, on every level; it must show the fog that long triangles, fogged pixel by pixel,
// show at the same places, within 2 %.
TEST_F(Fog, ShortTrianglesFoggedAtTheirCornersMatchPerPixelFog) {
  RenderSettings* rs = Scene(20);
  rs->fogColorFromSky = false;
  rs->fogColor = Color::White();
  rs->fogStartDistance = 20;
  rs->fogEndDistance = 420;
  // The same 40 m by 1 km of ground, in 5 m squares.
  auto fine = std::make_shared<Mesh>();
  const int across = 8, along = 200;
  for (int j = 0; j <= along; ++j)
    for (int i = 0; i <= across; ++i)
      fine->vertices.push_back({{-20.f + 5.f * i, 0, 1.f + 5.f * j}, {0, 1, 0}, {0, 0}});
  for (int j = 0; j < along; ++j)
    for (int i = 0; i < across; ++i) {
      uint32_t a = uint32_t(j * (across + 1) + i), b = a + 1, c = a + across + 1, d = c + 1;
      fine->indices.insert(fine->indices.end(), {a, c, b, b, c, d});
    }
  fine->RecalculateBounds();
  GameObject* coarse = engine_->FindPath("Ground");
  coarse->GetComponent<MeshFilter>()->setSharedMesh(FarGround(20));
  Render(3);
  std::vector<uint8_t> perPixel = pixels_;
  coarse->GetComponent<MeshFilter>()->setSharedMesh(fine);
  Render(3);
  int worst = 0;
  for (int y = 2; y < h / 2 - 1; ++y)
    for (int x = w / 2 - 10; x <= w / 2 + 10; ++x) {
      size_t i = (size_t(y) * w + x) * 4;
      for (size_t c = 0; c < 3; ++c)
        worst = std::max(worst, std::abs(perPixel[i + c] - pixels_[i + c]));
    }
  EXPECT_LE(worst, 5);  // 2 % of full scale
  // And the fog is there: the ground a few rows under the horizon is far paler than at the
  // bottom of the view.
  EXPECT_GT(At(w / 2, h / 2 - 3).sum(), At(w / 2, 2).sum() + 150);
}

// Height fog: low ground fogs sooner than the same distance of fog higher up.
TEST_F(Fog, LowGroundFogsSoonerUnderHeightFog) {
  RenderSettings* rs = Scene();
  rs->fogColorFromSky = false;
  rs->fogColor = Color::White();
  rs->fogStartDistance = 5;
  rs->fogEndDistance = 200;
  engine_->FindPath("Ground")->SetActive(false);
  MainCamera({0, 20, 0}, {0, 20, 10})->clearFlags = Camera::ClearFlags::SolidColor;
  engine_->FindPath("Camera")->SetActive(false);
  // Two walls 60 m off, one on the ground, one 40 m up.
  Shape("Low", Mesh::Box(), {-8, 2, 60}, {10, 4, 1}, Plain(Color::Black()));
  Shape("High", Mesh::Box(), {8, 38, 60}, {10, 4, 1}, Plain(Color::Black()));
  for (int level : {1, 3}) {
    rs->fogHeightDensity = 0;
    Render(level);
    Px lowPlain = At(66, 29), highPlain = At(94, 91);
    EXPECT_NEAR(lowPlain.sum(), highPlain.sum(), 6) << level;
    rs->fogHeight = 0;
    rs->fogHeightFalloff = 10;
    rs->fogHeightDensity = 2;
    Render(level);
    Px low = At(66, 29), high = At(94, 91);
    EXPECT_GT(low.sum(), high.sum() + 100) << level;
    EXPECT_NEAR(high.sum(), highPlain.sum(), 6) << level;
  }
}

// Falling snow shows round the camera from its minimum level up, and not below it.
TEST_F(Fog, SnowFallsOnTheLevelsThatAffordIt) {
  MainCamera({0, 2, 0}, {0, 2, 10});
  engine_->CreateGameObject("Snow")->AddComponent<SnowFall>()->flakes = 4000;
  auto flakesSeen = [&] {
    int n = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) n += At(x, y).sum() > 150 ? 1 : 0;
    return n;
  };
  Render(3);
  EXPECT_GT(flakesSeen(), 10);
  Render(2);
  EXPECT_EQ(flakesSeen(), 0);
}

}  // namespace
}  // namespace gl
