// The sun's shadow and the contact shade under cars, drawn and read back.
#include <gtest/gtest.h>

#include "platform/render/ContactShadow.h"
#include "platform/render/Quality.h"
#include "support/OffscreenWindow.h"

namespace gl {
namespace {

class Shadows : public test::OffscreenWindow {
 protected:
  // Grey ground seen from straight above, lit by a sun from straight above.
  void Ground() {
    MainCamera({0, 12, 0}, {0, 0, 0.001f});
    Shape("Ground", Mesh::Plane(), {0, 0, 0}, {4, 1, 4}, Plain({0.6f, 0.6f, 0.6f, 1}));
    sun_ = Sun({90, 0, 0}, Color::White());
    Settings()->ambientLight = {0.3f, 0.3f, 0.3f, 1};
  }
  Light* sun_ = nullptr;
};

// Under a car the ground darkens on every level, whether the sun casts shadows there or not.
TEST_F(Shadows, ContactShadeDarkensTheGroundUnderACarOnEveryLevel) {
  Ground();
  GameObject* car = engine_->CreateGameObject("Car");
  car->transform().localPosition = {0, 0.04f, 0};
  car->AddComponent<ContactShadow>();
  for (int level = 0; level <= 5; ++level) {
    Render(level);
    Px under = At(w / 2, h / 2), away = At(w / 2 + 50, h / 2);
    EXPECT_LT(under.sum() + 60, away.sum()) << "level " << level;
  }
  // Shadows off: only the shade.
  sun_->shadows = Light::LightShadows::None;
  Render(3);
  EXPECT_LT(At(w / 2, h / 2).sum() + 60, At(w / 2 + 50, h / 2).sum());
}

// A slab three metres over the ground, the sun 45 degrees up, and a camera zoomed in on where
// its shadow's edge crosses the ground, as the chase view sees the shadow of the car ahead: the
// edge passes through shades between lit and shadowed on every level that casts shadows, Hard
// or Soft, instead of stepping from one to the other.
TEST_F(Shadows, ShadowEdgeIsSoftOnTheLevelsThatCastShadows) {
  Ground();
  engine_->FindPath("Camera")->GetComponent<Camera>()->fieldOfView = 10;
  sun_->transform().setEulerAngles({45, 0, 0});
  // Its shadow covers x 0 to 3 and z -1.5 to 1.5: the edge runs up the middle of the view.
  Shape("Slab", Mesh::Box(), {1.5f, 3, -3}, {3, 0.2f, 3}, Plain(Color::White()));
  for (Light::LightShadows kind : {Light::LightShadows::Hard, Light::LightShadows::Soft}) {
    sun_->shadows = kind;
    for (int level = 3; level <= 5; ++level) {
      Render(level);
      // The darkest and brightest ground along a row across the edge, then how many pixels
      // of it lie well between them.
      int lo = 999, hi = 0, between = 0;
      const int y = h / 2;
      for (int x = 0; x < w; ++x) {
        lo = std::min(lo, At(x, y).sum());
        hi = std::max(hi, At(x, y).sum());
      }
      ASSERT_GT(hi - lo, 60) << "no shadow on level " << level;
      for (int x = 0; x < w; ++x) {
        int s = At(x, y).sum();
        if (s > lo + (hi - lo) / 5 && s < hi - (hi - lo) / 5) ++between;
      }
      EXPECT_GE(between, 3) << "level " << level
                            << (kind == Light::LightShadows::Soft ? " soft" : " hard");
    }
  }
}

// On a software renderer each pixel takes half the filter's taps and borrows the rest from
// its neighbour in the row. The slab's soft edge, near and far from the camera, must come out
// as the full filter draws it, give or take a level, and still fade rather than step.
TEST_F(Shadows, PairedTapsDrawTheFullFiltersSoftEdge) {
  Ground();
  Camera* cam = engine_->FindPath("Camera")->GetComponent<Camera>();
  cam->fieldOfView = 10;
  sun_->transform().setEulerAngles({45, 0, 0});
  sun_->shadows = Light::LightShadows::Soft;
  Shape("Slab", Mesh::Box(), {1.5f, 3, -3}, {3, 0.2f, 3}, Plain(Color::White()));
  struct View {
    glm::vec3 eye, at;
    const char* name;
  };
  // Straight down on the edge (the near map), and from forty metres (the far map).
  for (View v :
       {View{{0, 12, 0}, {0, 0, 0.001f}, "near"}, View{{-40, 12, 0}, {1.5f, 0, 0}, "far"}}) {
    cam->transform().localPosition = v.eye;
    cam->transform().LookAt(v.at);
    host_->renderer().pairedShadowTaps = false;
    Render(3);
    std::vector<uint8_t> full = pixels_;
    host_->renderer().pairedShadowTaps = true;
    Render(3);
    int worst = 0, lo = 999, hi = 0, between = 0;
    for (size_t i = 0; i + 3 < full.size(); i += 4)
      for (size_t c = 0; c < 3; ++c)
        worst = std::max(worst, std::abs(full[i + c] - pixels_[i + c]));
    const int y = h / 2;
    for (int x = 0; x < w; ++x)
      lo = std::min(lo, At(x, y).sum()), hi = std::max(hi, At(x, y).sum());
    ASSERT_GT(hi - lo, 60) << v.name << ": no shadow";
    for (int x = 0; x < w; ++x) {
      int s = At(x, y).sum();
      if (s > lo + (hi - lo) / 5 && s < hi - (hi - lo) / 5) ++between;
    }
    EXPECT_LE(worst, 6) << v.name;
    EXPECT_GE(between, 3) << v.name;
  }
}

// The sun grazing flat ground and a box standing on it: the open ground is one even shade (no
// acne), and the shadow starts at the box's foot (no gap under it).
TEST_F(Shadows, NoAcneOnGrazedGroundAndNoGapAtACastersFoot) {
  Ground();
  sun_->transform().setEulerAngles({15, 90, 0});  // low, shining along +x
  Shape("Box", Mesh::Box(), {0, 1, 0}, {1, 2, 1}, Plain(Color::White()));
  Render(3);
  // Open ground on the sunny side (-x) of the box, across the whole height of the view.
  int lo = 999, hi = 0;
  for (int y = 5; y < h - 5; y += 3)
    for (int x = 5; x < 45; x += 3) {
      lo = std::min(lo, At(x, y).sum());
      hi = std::max(hi, At(x, y).sum());
    }
  EXPECT_LE(hi - lo, 6) << "acne: ground from " << lo << " to " << hi;
  // Just past the box's shadowed side (+x) the ground is in shadow.
  int foot = 0;
  for (int x = w / 2; x < w; ++x)
    if (At(x, h / 2).sum() > 0 && At(x, h / 2).sum() < lo - 40) {
      foot = x;
      break;
    }
  EXPECT_GT(foot, 0);
  EXPECT_LT(foot, w / 2 + 12) << "the shadow starts " << foot - w / 2 << " px from the middle";
}

// Forty metres down the road only the far map shadows the ground. That map is kept from one
// frame to the next, so a frame that keeps it must still show the shadow, and a cut to
// another stretch of road must not show the old stretch's map.
TEST_F(Shadows, FarShadowHoldsOnAKeptFrameAndFollowsACut) {
  Camera* cam = MainCamera({0, 3, 0}, {0, 0, 40});
  cam->fieldOfView = 10;
  sun_ = Sun({45, 0, 0}, Color::White());
  Settings()->ambientLight = {0.3f, 0.3f, 0.3f, 1};
  GameObject* ground =
      Shape("Ground", Mesh::Plane(), {0, 0, 40}, {4, 1, 4}, Plain({0.6f, 0.6f, 0.6f, 1}));
  // Its shadow falls round z 40, in the middle of the view.
  GameObject* slab = Shape("Slab", Mesh::Box(), {0, 3, 37}, {3, 0.2f, 3}, Plain(Color::White()));
  auto shadowed = [&] { return At(w / 2, h / 2).sum() + 60 < At(8, h / 2).sum(); };
  Render(3);
  ASSERT_TRUE(shadowed()) << "no far shadow";
  // The next frame would keep the map; the cut must draw it again.
  for (GameObject* g : {cam->gameObject(), ground, slab}) g->transform().localPosition.x += 300;
  Render(3);
  EXPECT_TRUE(shadowed()) << "the far map stayed behind after a cut: " << At(w / 2, h / 2).sum()
                          << " against " << At(8, h / 2).sum();
  Render(3);
  EXPECT_TRUE(shadowed()) << "lost on the frame that keeps the far map";
}

}  // namespace
}  // namespace gl
