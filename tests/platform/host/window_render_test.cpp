#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/AllTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/WindowHost.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MovingBatch.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/StaticBatch.h"
#include "platform/render/TyreMarks.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ColumnLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace gl {
namespace {

struct Px {
  int r, g, b;
};

class WindowRender : public ::testing::Test {
 protected:
  void SetUp() override {
    // The offscreen driver needs no display, so the test is the same on a desk and in CI.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions w;
    w.width = 320;
    w.height = 180;
    w.screenshot = "test";
    host_ = std::make_unique<WindowHost>(w);
    std::string why;
    if (!host_->Open(&why)) GTEST_SKIP() << "no GL context under the offscreen driver: " << why;
    EngineOptions o;
    o.assetDir = std::string(GRITLINE_TEST_FIXTURES) + "/render_assets";
    engine_ = std::make_unique<Engine>(o);
  }
  void TearDown() override {
    engine_.reset();
    host_.reset();
  }
  GameObject* Shape(const char* name, const char* mesh, glm::vec3 pos, glm::vec3 scale,
                    std::shared_ptr<Material> m) {
    GameObject* g = engine_->CreateGameObject(name);
    g->transform().localPosition = pos;
    g->transform().localScale = scale;
    g->AddComponent<MeshFilter>()->mesh = mesh;
    g->AddComponent<MeshRenderer>()->setSharedMaterials({std::move(m)});
    return g;
  }
  Camera* MainCamera(glm::vec3 pos) {
    GameObject* c = engine_->CreateGameObject("Camera");
    c->tag = "MainCamera";
    c->transform().localPosition = pos;
    return c->AddComponent<Camera>();
  }
  void Render() {
    engine_->Frame(1.0 / 60, 1.0 / 60);
    host_->Draw(*engine_);
    pixels_ = host_->ReadPixels();
  }
  // x, y in pixels from the bottom left.
  Px At(int x, int y) const {
    size_t i = (static_cast<size_t>(y) * 320 + x) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  std::unique_ptr<WindowHost> host_;
  std::unique_ptr<Engine> engine_;
  std::vector<uint8_t> pixels_;
};

TEST_F(WindowRender, SkyAboveGroundBelow) {
  MainCamera({0, 2, -20});
  auto ground = std::make_shared<Material>("Standard");
  ground->color = {0.55f, 0.38f, 0.2f, 1};
  Shape("Ground", "plane", {0, 0, 0}, {100, 1, 100}, ground);
  GameObject* sun = engine_->CreateGameObject("Sun");
  sun->transform().setEulerAngles({50, 30, 0});
  sun->AddComponent<Light>();
  GameObject* settings = engine_->CreateGameObject("Settings");
  auto* rs = settings->AddComponent<RenderSettings>();
  rs->skyboxMaterial.path = "materials/Sky";
  rs->fog = false;
  Render();
  Px top = At(160, 175), bottom = At(160, 4);
  EXPECT_GT(top.b, top.r + 30) << top.r << "," << top.g << "," << top.b;  // blue sky
  EXPECT_GT(bottom.r, bottom.b + 30)
      << bottom.r << "," << bottom.g << "," << bottom.b;  // brown dirt

  // The sky turns: with the sun behind the camera turned into view the top changes.
  RenderSettings::skybox()->SetFloat("_Rotation", 180);
  Render();
  Px turned = At(160, 175);
  EXPECT_TRUE(turned.r != top.r || turned.g != top.g || turned.b != top.b);
}

TEST_F(WindowRender, SeeThroughMaterialBlends) {
  Camera* cam = MainCamera({0, 0, -10});
  cam->clearFlags = Camera::ClearFlags::SolidColor;
  cam->backgroundColor = Color::Black();
  auto red = std::make_shared<Material>("Unlit");
  red->color = Color::Red();
  Shape("Back", "box", {0, 0, 5}, {40, 40, 1}, red);
  auto glass = std::make_shared<Material>("Transparent/Diffuse");
  glass->color = {0, 0, 1, 0.5f};
  Shape("Glass", "box", {0, 0, 0}, {4, 4, 0.2f}, glass);
  Render();
  Px c = At(160, 90), edge = At(10, 90);
  EXPECT_GT(c.r, 60);
  EXPECT_LT(c.r, 200);
  EXPECT_GT(c.b, 20);
  EXPECT_EQ(edge.r, 255);
  EXPECT_EQ(edge.b, 0);
}

TEST_F(WindowRender, LabelDrawsInsideItsRectangle) {
  Camera* cam = MainCamera({0, 0, -10});
  cam->clearFlags = Camera::ClearFlags::SolidColor;
  cam->backgroundColor = Color::Black();
  GameObject* canvas = engine_->CreateGameObject("Canvas");
  canvas->AddComponent<Canvas>()->referenceResolution = {320, 180};
  GameObject* label = engine_->CreateGameObject("Label", canvas);
  auto* rt = label->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0, 1};  // top left corner
  rt->pivot = {0, 1};
  rt->anchoredPosition = {10, -10};
  rt->sizeDelta = {120, 40};
  auto* t = label->AddComponent<Text>();
  t->setText("WWW");
  t->fontSize = 30;
  t->color = Color::White();
  Render();
  auto brightIn = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (At(x, y).r > 200 && At(x, y).g > 200) ++n;
    return n;
  };
  // The rectangle spans x 10..130 and y 130..170 (bottom-left origin).
  EXPECT_GT(brightIn(10, 130, 130, 170), 50);
  EXPECT_EQ(brightIn(140, 0, 320, 180), 0);
  EXPECT_EQ(brightIn(0, 0, 320, 125), 0);
}

// White text over a white sky vanishes; its outline keeps it readable, and a label without
// one draws no rim at all.
TEST_F(WindowRender, OutlinedLabelReadsOverBrightScenery) {
  Camera* cam = MainCamera({0, 0, -10});
  cam->clearFlags = Camera::ClearFlags::SolidColor;
  cam->backgroundColor = Color::White();
  GameObject* canvas = engine_->CreateGameObject("Canvas");
  canvas->AddComponent<Canvas>()->referenceResolution = {320, 180};
  GameObject* label = engine_->CreateGameObject("Label", canvas);
  auto* rt = label->AddComponent<RectTransform>();
  rt->sizeDelta = {200, 60};  // centred: x 60..260, y 60..120
  auto* t = label->AddComponent<Text>();
  t->setText("WWW");
  t->fontSize = 30;
  auto redIn = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (At(x, y).r > 200 && At(x, y).g < 80 && At(x, y).b < 80) ++n;
    return n;
  };
  t->outlineColor = Color::Red();
  t->outlineWidth = 2;
  Render();
  EXPECT_GT(redIn(55, 55, 265, 125), 100);
  EXPECT_EQ(redIn(0, 0, 320, 50) + redIn(0, 130, 320, 180), 0);
  t->outlineWidth = 0;
  Render();
  EXPECT_EQ(redIn(0, 0, 320, 180), 0);
}

// A label's backing is a plate fitted to the text drawn, not to the label's box, and an image's
// border lies inside its rectangle, so neither moves nor grows what the layout placed.
TEST_F(WindowRender, BackingFitsTheTextAndBorderStaysInside) {
  Camera* cam = MainCamera({0, 0, -10});
  cam->clearFlags = Camera::ClearFlags::SolidColor;
  cam->backgroundColor = Color::White();
  GameObject* canvas = engine_->CreateGameObject("Canvas");
  canvas->AddComponent<Canvas>()->referenceResolution = {320, 180};
  GameObject* label = engine_->CreateGameObject("Label", canvas);
  auto* rt = label->AddComponent<RectTransform>();
  rt->anchoredPosition = {0, 40};
  rt->sizeDelta = {300, 50};  // x 10..310, y 105..155
  auto* t = label->AddComponent<Text>();
  t->setText("II");
  t->fontSize = 30;
  t->backingColor = Color::Black();
  t->backingPadding = 4;
  GameObject* box = engine_->CreateGameObject("Box", canvas);
  auto* bt = box->AddComponent<RectTransform>();
  bt->anchoredPosition = {0, -40};
  bt->sizeDelta = {100, 60};  // x 110..210, y 20..80
  auto* img = box->AddComponent<Image>();
  img->color = {0, 0, 1, 1};
  img->borderColor = Color::Red();
  img->borderWidth = 3;
  Render();
  auto darkIn = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (At(x, y).r < 40 && At(x, y).g < 40 && At(x, y).b < 40) ++n;
    return n;
  };
  // The plate: round the short text in the middle of the box, not along the whole box.
  EXPECT_GT(darkIn(130, 105, 190, 155), 400);
  EXPECT_EQ(darkIn(10, 100, 120, 160) + darkIn(200, 100, 310, 160), 0);
  EXPECT_EQ(darkIn(10, 160, 310, 180), 0);
  // The border: the rectangle's outer three pixels red, the face blue, outside untouched.
  for (auto [x, y] : {std::pair{111, 50}, {208, 50}, {160, 21}, {160, 78}})
    EXPECT_GT(At(x, y).r, 200) << x << "," << y;
  EXPECT_GT(At(160, 50).b, 200);
  EXPECT_LT(At(160, 50).r, 60);
  EXPECT_GT(At(160, 50 + 26).b, 200);  // four pixels in from the top edge
  for (auto [x, y] : {std::pair{108, 50}, {212, 50}, {160, 18}, {160, 82}})
    EXPECT_GT(At(x, y).g, 200) << x << "," << y;
}

// A styled panel: its rounded corner leaves the pixel under the square corner as it was, its
// shadow darkens below and right of it and nowhere above or left, its face grades from a lighter
// top to a darker bottom, and its border follows the rounded rim.
TEST_F(WindowRender, PanelStyleRoundsShadowsAndGrades) {
  Camera* cam = MainCamera({0, 0, -10});
  cam->clearFlags = Camera::ClearFlags::SolidColor;
  cam->backgroundColor = Color::White();
  GameObject* canvas = engine_->CreateGameObject("Canvas");
  canvas->AddComponent<Canvas>()->referenceResolution = {320, 180};
  GameObject* box = engine_->CreateGameObject("Box", canvas);
  box->AddComponent<RectTransform>()->sizeDelta = {100, 60};  // x 110..210, y 60..120
  auto* img = box->AddComponent<Image>();
  img->color = {0.2f, 0.4f, 0.8f, 1};
  img->borderColor = Color::Red();
  img->borderWidth = 3;
  struct Look {
    float radius, gradient, shadow;
  };
  for (Look look : {Look{0, 0, 0}, Look{20, 0.3f, 8}}) {
    img->cornerRadius = look.radius;
    img->gradient = look.gradient;
    img->shadowColor = look.shadow > 0 ? Color{0, 0, 0, 0.6f} : Color::Clear();
    img->shadowOffset = look.shadow;
    Render();
    SCOPED_TRACE(look.radius);
    const bool styled = look.radius > 0;
    // The top left corner pixel, and one on the left edge's middle, which the border keeps.
    Px corner = At(111, 118), edge = At(111, 90);
    EXPECT_EQ(corner.r + corner.g + corner.b > 750, styled);
    EXPECT_GT(edge.r, 200);
    EXPECT_LT(edge.g, 60);
    // Below and right of the box, and above and left of it.
    Px below = At(205, 56), right = At(214, 80), above = At(150, 123), left = At(106, 100);
    EXPECT_EQ(below.r < 200 && right.r < 200, styled) << below.r << " " << right.r;
    EXPECT_GT(std::min(above.r, left.r), 250);
    // Inside the border, at the top and bottom of the face.
    Px top = At(160, 114), bottom = At(160, 66);
    if (styled) {
      EXPECT_GT(top.b, bottom.b + 40);
      EXPECT_GT(top.g, bottom.g + 40);
    } else {
      EXPECT_EQ(top.b, bottom.b);
    }
  }
}

// A button lights up under the pointer and sinks while pressed, easing there over a few frames
// rather than jumping.
TEST_F(WindowRender, ButtonEasesIntoHoverAndPressedLooks) {
  Camera* cam = MainCamera({0, 0, -10});
  cam->clearFlags = Camera::ClearFlags::SolidColor;
  cam->backgroundColor = Color::Black();
  GameObject* canvas = engine_->CreateGameObject("Canvas");
  canvas->AddComponent<Canvas>()->referenceResolution = {320, 180};
  GameObject* b = engine_->CreateGameObject("Button", canvas);
  b->AddComponent<RectTransform>()->sizeDelta = {100, 60};  // x 110..210, y 60..120
  b->AddComponent<Image>()->color = {0.5f, 0.5f, 0.5f, 1};
  b->AddComponent<Button>();
  auto face = [&] {
    Render();
    return At(160, 90).r;
  };
  const int normal = face();
  host_->ui().Pointer(0, {160, 90}, PointerPhase::Moved);
  const int firstHover = face();
  for (int i = 0; i < 20; ++i) face();
  const int hover = face();
  EXPECT_GT(firstHover, normal);
  EXPECT_GT(hover, firstHover);
  host_->ui().Pointer(0, {160, 90}, PointerPhase::Began);
  for (int i = 0; i < 20; ++i) face();
  EXPECT_LT(face(), normal);
}

// Scenery merged by StaticBatch draws the same picture as the pieces did, in one mesh per
// material and cell, with the pieces' own renderers off and their objects kept.
TEST_F(WindowRender, StaticBatchDrawsTheSamePicture) {
  host_->renderer().setSoftware(false);  // every pixel, so the two pictures can be compared
  auto red = std::make_shared<Material>("Standard"), green = std::make_shared<Material>("Standard");
  red->color = {0.8f, 0.2f, 0.1f, 1};
  green->color = {0.2f, 0.6f, 0.2f, 1};
  auto build = [&](bool batched) {
    engine_.reset();
    engine_ = std::make_unique<Engine>();
    // Inside one 80 m cell of the batch, so each material makes one mesh.
    MainCamera({40, 3, 26})->transform().LookAt({40, 1, 40});
    GameObject* sun = engine_->CreateGameObject("Sun");
    sun->transform().setEulerAngles({50, 30, 0});
    sun->AddComponent<Light>();
    GameObject* root = engine_->CreateGameObject("Scenery");
    root->transform().localPosition = {41, 0, 40};
    root->transform().setLocalEulerAngles({0, 20, 0});
    for (int i = 0; i < 6; ++i) {
      GameObject* g =
          Shape("Piece", i % 3 ? "box" : "sphere", {float(i) * 2 - 5, 1, float(i % 2) * 3},
                {1.5f, 1 + i * 0.3f, 1}, i % 2 ? red : green);
      g->transform().SetParent(&root->transform(), false);
      g->transform().setLocalEulerAngles({0, i * 25.f, i * 5.f});
    }
    StaticBatch* b = batched ? root->AddComponent<StaticBatch>() : nullptr;
    Render();
    return b;
  };
  build(false);
  std::vector<uint8_t> loose = pixels_;
  StaticBatch* batch = build(true);
  ASSERT_NE(batch, nullptr);
  EXPECT_EQ(batch->merged(), 6);
  EXPECT_EQ(batch->batches(), 2);
  int lit = 0;
  for (MeshRenderer* r : engine_->FindObjectsOfType<MeshRenderer>()) lit += r->enabled() ? 1 : 0;
  EXPECT_EQ(lit, 2);
  ASSERT_EQ(loose.size(), pixels_.size());
  int differ = 0;
  for (size_t i = 0; i < loose.size(); ++i) differ += std::abs(int(loose[i]) - int(pixels_[i])) > 8;
  EXPECT_LT(differ, int(loose.size() / 1000)) << "pixels that moved";
  bool redSeen = false;
  for (int x = 0; x < 320 && !redSeen; x += 2)
    for (int y = 0; y < 180 && !redSeen; y += 2) redSeen = At(x, y).r > 120 && At(x, y).g < 80;
  EXPECT_TRUE(redSeen);
}

// A car's parts merged by material draw the same picture as the loose parts, after the car has
// moved; the merged meshes hold the parts' own shared materials, and a copy of the car (the
// ghost) takes none of them but merges its own parts.
TEST_F(WindowRender, MovingBatchDrawsTheSamePictureAsItMoves) {
  RegisterAllTypes();  // the copy is made through the registered types
  host_->renderer().setSoftware(false);
  auto paint = std::make_shared<Material>("Standard"),
       trim = std::make_shared<Material>("Standard");
  paint->color = {0.8f, 0.2f, 0.1f, 1};
  trim->color = {0.2f, 0.6f, 0.2f, 1};
  GameObject* car = nullptr;
  auto build = [&](bool batched) {
    engine_.reset();
    engine_ = std::make_unique<Engine>();
    MainCamera({0, 3, -9})->transform().LookAt({0, 0.5f, 0});
    GameObject* sun = engine_->CreateGameObject("Sun");
    sun->transform().setEulerAngles({50, 30, 0});
    sun->AddComponent<Light>();
    Shape("Ground", "plane", {0, 0, 0}, {4, 1, 4}, trim);
    car = engine_->CreateGameObject("Car");
    GameObject* visual = engine_->CreateGameObject("Visual", car);
    for (int i = 0; i < 5; ++i) {
      GameObject* g = Shape("Part", i % 2 ? "box" : "sphere", {float(i) - 2, 0.6f, float(i % 2)},
                            {0.8f, 0.5f + i * 0.2f, 1}, i % 2 ? paint : trim);
      g->transform().SetParent(&visual->transform(), false);
      g->transform().setLocalEulerAngles({0, i * 25.f, i * 5.f});
    }
    auto* b = batched ? visual->AddComponent<MovingBatch>() : nullptr;
    Render();
    car->transform().localPosition = {0.5f, 0.2f, 1};
    car->transform().setLocalEulerAngles({0, 30, 5});
    Render();
    return b;
  };
  build(false);
  std::vector<uint8_t> loose = pixels_;
  MovingBatch* batch = build(true);
  ASSERT_NE(batch, nullptr);
  EXPECT_EQ(batch->merged(), 5);
  EXPECT_EQ(batch->batches(), 3) << "one mesh per material and one for the shadow";
  int drawn = 0;
  for (MeshRenderer* r : car->GetComponentsInChildren<MeshRenderer>()) {
    if (r->drawnInBatch || r->shadowsOnly) continue;
    ++drawn;
    EXPECT_TRUE(r->sharedMaterials()[0] == paint || r->sharedMaterials()[0] == trim);
  }
  EXPECT_EQ(drawn, 2);
  ASSERT_EQ(loose.size(), pixels_.size());
  int differ = 0;
  for (size_t i = 0; i < loose.size(); ++i) differ += std::abs(int(loose[i]) - int(pixels_[i])) > 8;
  EXPECT_LT(differ, int(loose.size() / 1000)) << "pixels that moved";

  GameObject* copy = engine_->Instantiate(car);
  ASSERT_NE(copy, nullptr);
  auto parts = copy->GetComponentsInChildren<MeshRenderer>();
  EXPECT_EQ(parts.size(), 5u) << "the merged meshes are not copied";
  for (MeshRenderer* r : parts) EXPECT_FALSE(r->drawnInBatch);
  Render();
  auto* copied = copy->GetComponentInChildren<MovingBatch>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->merged(), 5);
}

// Emitted particles show as glowing billboards where they are, and are gone once they have lived.
TEST_F(WindowRender, ParticlesAreDrawnWhileTheyLive) {
  Camera* cam = MainCamera({0, 0, -10});
  cam->clearFlags = Camera::ClearFlags::SolidColor;
  cam->backgroundColor = Color::Black();
  GameObject* exhaust = engine_->CreateGameObject("Exhaust");
  auto* e = exhaust->AddComponent<ParticleEmitter>();
  e->startSpeed = 0;
  e->Emit(5);
  Render();
  auto lit = [&] {
    int n = 0;
    for (int y = 70; y < 110; ++y)
      for (int x = 140; x < 180; ++x) n += At(x, y).r > 60;
    return n;
  };
  EXPECT_GT(lit(), 20);
  EXPECT_LT(At(10, 10).r, 5);
  for (int i = 0; i < 60; ++i) engine_->Frame(1.0 / 60, 1.0 / 60);
  Render();
  EXPECT_EQ(lit(), 0);
}

// On every quality level, from the cheapest to the fullest, tyre marks darken the ground under
// them in one draw call, and dust (blended over) and a flame (adding light) show in one more,
// sorted together.
class WindowRenderAtLevel : public WindowRender, public ::testing::WithParamInterface<int> {};
TEST_P(WindowRenderAtLevel, TyreMarksDustAndFlameDrawInTwoCalls) {
  engine_->qualityLevel = GetParam();
  Camera* cam = MainCamera({0, 5, -7});
  cam->transform().LookAt({0, 0, 0});
  cam->clearFlags = Camera::ClearFlags::SolidColor;
  cam->backgroundColor = Color::Black();
  auto ground = std::make_shared<Material>("Standard");
  ground->color = {0.5f, 0.5f, 0.5f, 1};
  Shape("Ground", "plane", {0, 0, 0}, {40, 1, 40}, ground);
  Render();
  std::vector<uint8_t> bare = pixels_;
  int bareCalls = host_->renderer().stats().drawCalls;
  auto changed = [&](const std::vector<uint8_t>& before, int sign) {
    int n = 0;
    for (size_t i = 0; i + 3 < before.size(); i += 4)
      n += sign * (int(pixels_[i + 1]) - int(before[i + 1])) > 15;
    return n;
  };

  auto* marks = engine_->CreateGameObject("Marks")->AddComponent<TyreMarks>();
  marks->width = 0.5f;
  for (float x = -3; x <= 3; x += 0.5f) marks->Mark(0, {x, 0, 0}, {0, 1, 0}, 1);
  Render();
  EXPECT_GT(changed(bare, -1), 200) << "darkened by the marks";
  EXPECT_EQ(changed(bare, +1), 0);
  EXPECT_EQ(host_->renderer().stats().drawCalls, bareCalls + 1);
  std::vector<uint8_t> marked = pixels_;

  auto* dust = engine_->CreateGameObject("Dust")->AddComponent<ParticleEmitter>();
  dust->additive = false;
  dust->color = {0.95f, 0.9f, 0.8f, 0.9f};
  dust->startSize = 1.5f;
  dust->lifetime = 5;
  dust->EmitAt({-1.5f, 0.8f, 1}, {0, 0, 0}, 1);
  auto* flame = engine_->CreateGameObject("Flame")->AddComponent<ParticleEmitter>();
  flame->startSize = 1.5f;
  flame->lifetime = 5;
  flame->EmitAt({1.5f, 0.8f, 1}, {0, 0, 0}, 1);
  Render();
  EXPECT_GT(changed(marked, +1), 300) << "lightened by dust and flame";
  EXPECT_EQ(host_->renderer().stats().particles, 2);
  EXPECT_EQ(host_->renderer().stats().drawCalls, bareCalls + 2);
}
INSTANTIATE_TEST_SUITE_P(EveryLevel, WindowRenderAtLevel, ::testing::Range(0, 6));

// A list clips its rows to its viewport: a row scrolled out is not drawn, not even over the
// screen beside the list. The wheel, fed through the window, scrolls the list under the mouse.
TEST_F(WindowRender, ScrolledOutRowIsNotDrawn) {
  Camera* cam = MainCamera({0, 0, -10});
  cam->clearFlags = Camera::ClearFlags::SolidColor;
  cam->backgroundColor = Color::Black();
  GameObject* canvas = engine_->CreateGameObject("Canvas");
  canvas->AddComponent<Canvas>()->referenceResolution = {320, 180};
  // A 120x100 viewport at (20, 20) over three 50-tall rows: red, green, blue.
  GameObject* list = engine_->CreateGameObject("List", canvas);
  auto* rt = list->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
  rt->anchoredPosition = {20, 20};
  rt->sizeDelta = {120, 100};
  GameObject* content = engine_->CreateGameObject("Content", list);
  auto* crt = content->AddComponent<RectTransform>();
  crt->anchorMin = {0, 0};
  crt->anchorMax = {1, 1};
  crt->sizeDelta = {0, 0};
  content->AddComponent<ColumnLayout>()->spacing = 0;
  auto* scroll = list->AddComponent<ScrollRect>();
  scroll->content = content;
  scroll->scrollSensitivity = 50;
  for (Color c : {Color::Red(), Color::Green(), Color{0, 0, 1, 1}}) {
    GameObject* row = engine_->CreateGameObject("Row", content);
    row->AddComponent<RectTransform>()->sizeDelta = {0, 50};
    row->AddComponent<Image>()->color = c;
  }
  auto black = [](Px p) { return p.r < 10 && p.g < 10 && p.b < 10; };
  Render();
  EXPECT_GT(At(80, 100).r, 200);  // red at the top of the viewport
  EXPECT_GT(At(80, 40).g, 200);   // green below it
  Px under = At(80, 10);          // where the blue row lies, under the viewport
  EXPECT_TRUE(black(under)) << under.r << "," << under.g << "," << under.b;

  auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 80;
  move.motion.y = 180 - 70;  // window rows run top down
  push(move);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -1;  // one notch toward the player: down the list
  wheel.wheel.preciseY = -1;
  push(wheel);
  engine_->Frame(1.0 / 60, 1.0 / 60, [&] { host_->PumpEvents(*engine_); });
  EXPECT_FLOAT_EQ(scroll->scrollPosition, 50);
  Render();
  EXPECT_GT(At(80, 100).g, 200);
  EXPECT_GT(At(80, 40).b, 200);
  Px over = At(80, 140);  // where the red row now lies, above the viewport
  EXPECT_TRUE(black(over)) << over.r << "," << over.g << "," << over.b;
}

// A game controller drives as the keys do: left stick steers, right trigger throttle, left
// trigger brake, A handbrake, B nitro, Start pause, Back the back key; F11 toggles full screen.
TEST_F(WindowRender, ControllerAndWindowKeys) {
  auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
  auto axis = [&](Uint8 a, Sint16 v) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = a;
    e.caxis.value = v;
    push(e);
  };
  auto button = [&](Uint8 b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = b;
    push(e);
  };
  auto frame = [&] { engine_->Frame(1.0 / 60, 1.0 / 60, [&] { host_->PumpEvents(*engine_); }); };
  InputState& in = engine_->input();
  axis(SDL_CONTROLLER_AXIS_LEFTX, -32767);
  axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  for (Uint8 b : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_START,
                  SDL_CONTROLLER_BUTTON_BACK})
    button(b, true);
  frame();
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), -1);
  EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), 1);
  // The face buttons drive by their bindings: handbrake, nitro and pause (Start and Back).
  for (DriveAction a : {DriveAction::Handbrake, DriveAction::Nitro, DriveAction::Pause})
    EXPECT_TRUE(in.bindings().Pressed(in, a)) << KeyBindings::ActionName(a);
  for (const char* k : {pad::A, pad::B, pad::Start, pad::Back}) EXPECT_TRUE(in.GetKeyDown(k)) << k;
  EXPECT_TRUE(in.BackPressed()) << "the pad's back button is the back key";
  // A stick at rest inside the dead zone steers straight; the brake trigger reverses.
  axis(SDL_CONTROLLER_AXIS_LEFTX, 3000);
  axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
  button(SDL_CONTROLLER_BUTTON_B, false);
  frame();
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 0);
  EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), -1);
  EXPECT_FALSE(in.bindings().Held(in, DriveAction::Nitro));
  EXPECT_TRUE(in.bindings().Held(in, DriveAction::Handbrake));

  bool before = host_->fullscreen();
  SDL_Event f11{};
  f11.type = SDL_KEYDOWN;
  f11.key.keysym.sym = SDLK_F11;
  push(f11);
  frame();
  EXPECT_NE(host_->fullscreen(), before);
  EXPECT_FALSE(in.GetKey("F11"));
}

// F3 shows the debug overlay, a dark panel of figures in the top left corner, and hides it again;
// it is off at first and the key does not reach the game.
TEST_F(WindowRender, F3ShowsTheDebugOverlay) {
  Camera* cam = MainCamera({0, 2, -5});
  cam->clearFlags = Camera::ClearFlags::SolidColor;
  cam->backgroundColor = {0.9f, 0.9f, 0.9f, 1};
  auto press = [&] {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.sym = SDLK_F3;
      ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    engine_->Frame(1.0 / 60, 1.0 / 60, [&] { host_->PumpEvents(*engine_); });
  };
  // Dark pixels in the panel's corner of the screen, the top left eighth.
  auto dark = [&] {
    host_->Draw(*engine_);
    pixels_ = host_->ReadPixels();
    int n = 0;
    for (int y = 180 * 3 / 4; y < 180; ++y)
      for (int x = 0; x < 320 / 4; ++x) n += At(x, y).r < 100;
    return n;
  };
  EXPECT_FALSE(host_->overlayShown());
  EXPECT_EQ(dark(), 0);
  press();
  EXPECT_TRUE(host_->overlayShown());
  EXPECT_FALSE(engine_->input().GetKey("F3"));
  EXPECT_GT(dark(), 200);
  press();
  EXPECT_FALSE(host_->overlayShown());
  EXPECT_EQ(dark(), 0);
}

// A controller plugged in while the game runs is opened and read: SDL's virtual controller
// stands in for a pad, its left stick steering and right trigger giving throttle.
TEST_F(WindowRender, PluggedInControllerDrives) {
  // The offscreen window never has focus, and SDL drops a pad's input for unfocused windows.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
  if (index < 0) GTEST_SKIP() << "no virtual controller: " << SDL_GetError();
  auto frame = [&] { engine_->Frame(1.0 / 60, 1.0 / 60, [&] { host_->PumpEvents(*engine_); }); };
  frame();
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 1);
  frame();
  frame();
  InputState& in = engine_->input();
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 1);
  EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), 1);
  EXPECT_TRUE(in.bindings().Held(in, DriveAction::Nitro));
  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(index);
  frame();
  frame();
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 0) << "an unplugged pad lets go of the wheel";
  EXPECT_FALSE(in.bindings().Held(in, DriveAction::Nitro)) << "and of its buttons";
}

// A shader file that is missing or does not compile stops the window from opening with a line
// naming it, rather than drawing a black world.
TEST(WindowShaders, AMissingOrBrokenShaderFileIsNamed) {
  namespace fs = std::filesystem;
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  struct Case {
    const char* file;
    const char* text;  // null: the file is left out
    const char* logged;
  } cases[] = {
      {"particle.frag", nullptr, "particle.frag cannot be read"},
      {"lit.frag", "void main() { frag = ; }\n", "Shader Standard does not compile"},
  };
  for (const Case& c : cases) {
    fs::path dir = fs::temp_directory_path() / ("gritline_shader_fault_" + std::string(c.file));
    fs::remove_all(dir);
    fs::copy(fs::path(GRITLINE_ASSET_DIR) / "shaders", dir);
    if (c.text)
      std::ofstream(dir / c.file) << c.text;
    else
      fs::remove(dir / c.file);
    WindowOptions w;
    w.width = 64;
    w.height = 64;
    w.screenshot = "test";
    w.shaderDir = dir.string();
    LogCapture log;
    WindowHost host(w);
    std::string why;
    bool opened = host.Open(&why);
    fs::remove_all(dir);
    if (!opened && why.find("shaders") == std::string::npos)
      GTEST_SKIP() << "no GL context under the offscreen driver: " << why;
    EXPECT_FALSE(opened) << c.file;
    EXPECT_NE(why.find(dir.string()), std::string::npos) << why;
    EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
  }
}

}  // namespace
}  // namespace gl
