// Ground blended by a splat: the splat is laid over the world's xz plane where its material
// places it, its weights pick the layers' colours on the cheap levels and on the per-pixel
// ones, and ground whose splat cannot be read still draws, in its own colour.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "support/OffscreenWindow.h"

namespace gl {
namespace {

class Terrain : public test::OffscreenWindow {
 protected:
  // 20 m of flat ground round the origin, seen from above with +z at the top of the picture.
  void Ground(const char* splat) {
    MainCamera({0, 25, -0.01f}, {0, 0, 0});
    Sun({90, 0, 0}, Color::White());
    Settings()->ambientLight = Color::Black();
    Json j = Json::parse(R"({"shader": "Standard", "color": "#20a020",
      "colors": {"_RoadColor": "#c02020", "_SnowColor": "#f0f0f0"},
      "detailTexture": {"kind": "noise", "size": 16, "colors": ["#707070", "#909090"]},
      "floats": {"_SplatX": -10, "_SplatZ": 0, "_SplatSizeX": 20, "_SplatSizeZ": 10}})");
    j["splatTexture"] = Json::parse(splat);
    Shape("Ground", Mesh::Plane(4), {0, 0, 0}, {2, 1, 2}, Material::FromJson(j, "ground"));
  }
};

TEST_F(Terrain, SplatWeightsPickTheLayersWhereTheMaterialPlacesIt) {
  // Rows of the splat run up z: the lower half weighs road alone, the upper half snow. It
  // covers z 0 to 10 only; past its edges its last texels carry on.
  Ground(R"({"kind": "stripes", "size": 8, "count": 2, "colors": ["#ff000000", "#000000ff"]})");
  for (int level : {1, 3}) {
    Render(level);
    Px below = At(w / 2, h / 4), road = At(w / 2, h / 2 + 12), snow = At(w / 2, h / 2 + 40);
    EXPECT_GT(below.r, 2 * below.g) << level << ": z < 0 takes the first row, the road";
    EXPECT_GT(road.r, 2 * road.g) << level;
    EXPECT_GT(snow.g, 180) << level;
    EXPECT_NEAR(snow.r, snow.g, 30) << level;
  }
}

TEST_F(Terrain, GroundWhoseSplatIsMissingDrawsInItsOwnColour) {
  LogCapture log;
  Ground(R"({"asset": "textures/Nowhere"})");
  EXPECT_TRUE(log.Contains("textures/Nowhere"));
  for (int level : {1, 3}) {
    Render(level);
    for (int y : {h / 4, h / 2, 3 * h / 4}) {
      Px p = At(w / 2, y);
      EXPECT_GT(p.g, 2 * p.r) << level << " row " << y;
    }
  }
}

}  // namespace
}  // namespace gl
