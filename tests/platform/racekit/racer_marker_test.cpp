#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/racekit/RacerMarker.h"
#include "platform/racekit/RacerNameTag.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineHarness.h"

using namespace gl;

// A camera looking down +z from 1 m up, a HUD box on the right of the screen, and one racer
// carrying a marker and a name tag as the race's templates build them: screen canvases below
// the HUD's.
namespace {
const char* kScene = R"({"name": "T", "objects": [
  {"name": "Cam", "tag": "MainCamera", "transform": {"position": [0, 1, 0]},
   "components": [{"type": "Camera", "fieldOfView": 60}]},
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Box", "components": [
      {"type": "RectTransform", "anchoredPosition": [400, 0], "sizeDelta": [200, 200]},
      {"type": "Image", "color": "#00000060"}]}]},
  {"name": "Car", "components": [{"type": "RacerStats"}]},
  {"name": "Marker", "components": [{"type": "Canvas", "sortingOrder": -10},
                                    {"type": "RacerMarker", "racer": {"ref": "Car"},
                                     "height": 2, "fadeNear": 6, "fadeFar": 12}],
   "children": [{"name": "Dot", "components": [
      {"type": "RectTransform", "pivot": [0.5, 0], "sizeDelta": [16, 16]},
      {"type": "Image", "color": "#ff6a3aff"}]}]},
  {"name": "Tag", "components": [{"type": "Canvas", "sortingOrder": -10},
                                 {"type": "RacerNameTag", "racer": {"ref": "Car"}, "height": 2,
                                  "screenLift": 18, "fadeNear": 6, "fadeFar": 12}],
   "children": [{"name": "Label", "components": [
      {"type": "RectTransform", "pivot": [0.5, 0], "sizeDelta": [160, 22]},
      {"type": "Text", "text": "Petra", "fontSize": 16}]}]}]})";

struct Spot {
  const char* what;
  glm::vec2 screen;  // where the point over the racer should show
  float distance;    // metres from the camera, along the ray through that point
  float opacity;
};
void PrintTo(const Spot& s, std::ostream* os) { *os << s.what; }

const Spot kSpots[] = {
    {"far ahead", {640, 360}, 150, 1},
    {"a few lengths ahead", {640, 360}, 15, 1},
    {"fading in", {640, 360}, 9, 0.5f},
    {"at the camera", {640, 360}, 4, 0},
    {"behind the camera", {640, 360}, -20, 0},
    {"over the HUD box", {1040, 300}, 40, 0},
    {"just left of the HUD box", {850, 300}, 40, 1},  // the name ends 10 px short
    {"off the screen", {1400, 360}, 40, 0},
};
}  // namespace

// However far the racer, its marker and name keep their size on the screen, stand over it,
// fade out as it nears the camera, and never show over the HUD; the marker's colour is kept.
class RacerOverlay : public ::testing::TestWithParam<Spot> {};
TEST_P(RacerOverlay, FixedOnScreenSizeFadingNearAndClearOfTheHud) {
  const Spot& s = GetParam();
  EngineHarness h;
  ASSERT_TRUE(h.LoadSceneText(kScene));
  Camera* cam = h.engine->FindPath("Cam")->GetComponent<Camera>();
  Ray ray = cam->ScreenPointToRay(s.screen);
  glm::vec3 over = cam->transform().position() + ray.direction * s.distance;
  h.engine->FindPath("Car")->transform().setPosition(over - glm::vec3(0, 2, 0));
  h.Frames(1);

  auto* marker = h.engine->FindPath("Marker")->GetComponent<RacerMarker>();
  auto* tag = h.engine->FindPath("Tag")->GetComponent<RacerNameTag>();
  EXPECT_NEAR(marker->opacity(), s.opacity, 0.02f);
  EXPECT_NEAR(tag->opacity(), s.opacity, 0.02f);
  auto* dot = h.engine->FindPath("Marker/Dot")->GetComponent<Image>();
  EXPECT_NEAR(dot->color.a, s.opacity, 0.02f);
  EXPECT_FLOAT_EQ(dot->color.r, 1.f);
  EXPECT_NEAR(h.engine->FindPath("Tag/Label")->GetComponent<Text>()->color.a, s.opacity, 0.02f);
  if (s.distance <= 0) return;

  glm::ivec2 screen = Camera::screenSize();
  auto dotRect = ScreenRectOf(h.engine->FindPath("Marker/Dot"), screen);
  auto labelRect = ScreenRectOf(h.engine->FindPath("Tag/Label"), screen);
  ASSERT_TRUE(dotRect && labelRect);
  EXPECT_NEAR(dotRect->size().x, 16, 0.01f);
  EXPECT_NEAR(dotRect->size().y, 16, 0.01f);
  EXPECT_NEAR(labelRect->size().x, 160, 0.01f);
  // The dot stands on the point over the racer, the name just above it.
  EXPECT_NEAR(dotRect->centre().x, s.screen.x, 0.5f);
  EXPECT_NEAR(dotRect->min.y, s.screen.y, 0.5f);
  EXPECT_NEAR(labelRect->min.y, s.screen.y + 18, 0.5f);
}
INSTANTIATE_TEST_SUITE_P(Spots, RacerOverlay, ::testing::ValuesIn(kSpots));

// The player's marker and the opponents' differ in shape, not only in colour (a player who
// cannot tell orange from green still finds the car): their badges cover different parts of
// the icon, and each stands on a clear ground so it reads as a shape.
TEST(RacerOverlay, PlayerAndOpponentsDifferInShape) {
  EngineHarness h;
  ASSERT_TRUE(h.LoadSceneText(R"({"name": "T", "objects": []})"));
  auto badge = [&](const char* pointer) -> std::shared_ptr<Texture> {
    auto tmpl = TemplateRef{pointer}.Load();
    if (!tmpl) return nullptr;
    GameObject* g =
        h.engine->InstantiateTemplate(*tmpl, pointer, glm::vec3(0), glm::quat(1, 0, 0, 0));
    auto* img = g->GetComponentInChildren<Image>(true);
    return img ? Texture::Load(img->sprite.path) : nullptr;
  };
  auto player = badge("templates/PlayerPointer");
  auto opponent = badge("templates/OpponentPointer");
  ASSERT_TRUE(player && opponent);
  ASSERT_EQ(player->width(), opponent->width());
  int n = player->width(), differ = 0, clearP = 0, clearO = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      bool p = player->GetPixel(x, y).a > 0.5f, o = opponent->GetPixel(x, y).a > 0.5f;
      differ += p != o;
      clearP += !p;
      clearO += !o;
    }
  EXPECT_GT(differ, n * n / 5);
  EXPECT_GT(clearP, n * n / 5);
  EXPECT_GT(clearO, n * n / 10);
  // The colours differ too, and each badge has a dark outline against bright ground.
  Color pc = player->GetPixel(n / 2, n * 2 / 3), oc = opponent->GetPixel(n / 2, n / 2);
  EXPECT_GT(std::abs(pc.r - oc.r) + std::abs(pc.g - oc.g), 0.5f);
  Color rim = opponent->GetPixel(n / 2, 1);
  EXPECT_LT(rim.r + rim.g + rim.b, 0.6f);
}
