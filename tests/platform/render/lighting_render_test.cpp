// How the lit shader shades: light adds in linear values, the ambient comes from a sky and a
// ground hemisphere, and on the levels that can afford it light follows smooth normals per
// pixel. Each case runs on a per-vertex level (Low) and a per-pixel one (High).
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace gl
