// A track's ground, seen from the chase camera, blends its layers by its splat: on a dirt and a
// snow track, on a per-pixel level and on a cheap one, no one flat colour covers much of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/AllTypes.h"
#include "platform/core/Engine.h"
#include "platform/host/WindowHost.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace {

struct Case {
  const char* scene;
  int quality;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.scene << " at level " << c.quality; }

class TerrainBlend : public ::testing::TestWithParam<Case> {};

TEST_P(TerrainBlend, NoFlatColourCoversAThirdOfTheGround) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  gl::WindowOptions w;
  w.screenshot = "test";
  gl::WindowHost host(w);
  std::string why;
  if (!host.Open(&why)) GTEST_SKIP() << "no GL context under the offscreen driver: " << why;
  host.renderer().setSoftware(false);
  RegisterAllTypes();
  gl::EngineOptions o;
  o.seed = 1;
  o.headless = false;
  gl::Engine engine(o);
  engine.prefs().SetString("RaceType", "Circuit");
  engine.prefs().SetInt("Opponents", 5);
  ASSERT_TRUE(engine.LoadFirstScene(GetParam().scene));
  engine.qualityLevel = GetParam().quality;
  // On the grid under the countdown: the chase camera looks down the road over the ground.
  for (int f = 0; f < 120; ++f) engine.Frame(1.0 / 60, 1.0 / 60);
  host.Draw(engine);
  const std::vector<uint8_t> frame = host.ReadPixels();

  // The ground's pixels are the ones a marker colour takes when the ground is drawn in it.
  std::vector<std::pair<gl::MeshRenderer*, std::vector<std::shared_ptr<gl::Material>>>> grounds;
  for (gl::Component* c : engine.components())
    if (auto* r = dynamic_cast<gl::MeshRenderer*>(c))
      for (auto& m : r->sharedMaterials())
        if (m && m->splatTexture) {
          grounds.push_back({r, r->sharedMaterials()});
          break;
        }
  ASSERT_FALSE(grounds.empty()) << GetParam().scene << " has no splatted ground";
  auto marker = std::make_shared<gl::Material>("Unlit/Color");
  marker->color = {1, 0, 1, 1};
  for (auto& [r, mats] : grounds) r->setSharedMaterials({marker});
  host.Draw(engine);
  const std::vector<uint8_t> mask = host.ReadPixels();
  for (auto& [r, mats] : grounds) r->setSharedMaterials(mats);

  // Colours quantised to 32 steps of a channel; a flat ground would land in one or two bins.
  std::map<int, int> bins;
  int ground = 0;
  for (size_t i = 0; i + 3 < mask.size(); i += 4) {
    if (mask[i] < 250 || mask[i + 1] > 5 || mask[i + 2] < 250) continue;
    ++ground;
    ++bins[(frame[i] >> 3) << 10 | (frame[i + 1] >> 3) << 5 | (frame[i + 2] >> 3)];
  }
  int largest = 0, flat = 0;
  for (auto& [colour, n] : bins)
    if (n > largest) largest = n, flat = colour;
  ASSERT_GT(ground, int(mask.size() / 4 / 10)) << "the ground hardly shows";
  EXPECT_LT(largest * 3, ground) << GetParam().scene << " at level " << GetParam().quality << ": "
                                 << largest << " of " << ground
                                 << " ground pixels in one colour, about " << (flat >> 10 << 3)
                                 << "," << (flat >> 5 & 31) * 8 << "," << (flat & 31) * 8;
}

INSTANTIATE_TEST_SUITE_P(Tracks, TerrainBlend,
                         ::testing::Values(Case{"DirtCircuit", 3}, Case{"DirtCircuit", 1},
                                           Case{"SnowCircuit", 3}, Case{"SnowCircuit", 1}),
                         [](const auto& info) {
                           return std::string(info.param.scene) +
                                  (info.param.quality >= 3 ? "High" : "Low");
                         });

}  // namespace
