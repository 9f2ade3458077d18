#include "menu/GarageCamera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "menu/MenuManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "support/EngineHarness.h"

// The garage's camera in the real garage scene: it frames the car on show by what it draws,
// where each panel leaves room, inside the room at every screen shape, and glides between
// panels.
namespace {
using State = MenuManager::State;

struct Garage {
  EngineHarness h{{}, true};
  MenuManager* menu = nullptr;
  GarageCamera* cam = nullptr;
  gl::Camera* view = nullptr;

  Garage() {
    EXPECT_TRUE(h.engine->LoadFirstScene("MainMenu"));
    h.Frames(2);
    menu = h.engine->FindObjectOfType<MenuManager>();
    cam = h.engine->FindObjectOfType<GarageCamera>();
    if (cam) view = cam->gameObject()->GetComponent<gl::Camera>();
  }
  ~Garage() { gl::Camera::setScreenSize({1280, 720}); }
  void Settle() { h.Frames(int(cam->moveTime * 60) + 2); }
  glm::vec3 position() const { return cam->transform().position(); }
};
}  // namespace

TEST(GarageCamera, FramesTheCarWhereEachPanelLeavesRoomAtEveryScreenShape) {
  Garage g;
  ASSERT_NE(g.cam, nullptr);
  ASSERT_NE(g.view, nullptr);
  // The room's inside, from the model the walls are drawn with.
  gl::GameObject* room = g.h.engine->FindPath("Showroom/Room");
  ASSERT_NE(room, nullptr);
  auto walls = room->GetComponent<gl::MeshFilter>()->sharedMesh();
  ASSERT_NE(walls, nullptr);
  for (glm::ivec2 screen : {glm::ivec2{960, 720}, glm::ivec2{1280, 720}, glm::ivec2{1280, 540}}) {
    gl::Camera::setScreenSize(screen);
    for (const GarageCamera::View& v : g.cam->views) {
      g.menu->state = v.state;
      g.Settle();
      std::string at = std::to_string(screen.x) + "x" + std::to_string(screen.y) + " view " +
                       std::to_string(int(v.state));
      glm::vec3 centre;
      float radius = 0;
      ASSERT_TRUE(g.cam->CarBounds(centre, radius)) << at;
      // The car's middle sits where the view asks, and all of it on screen.
      glm::vec3 p = g.view->WorldToScreenPoint(centre);
      EXPECT_NEAR(p.x / screen.x - 0.5f, v.screenX, 0.02f) << at;
      EXPECT_NEAR(p.y / screen.y - 0.5f, v.screenY, 0.02f) << at;
      float across =
          2 * radius / (p.z * 2 * std::tan(glm::radians(g.view->fieldOfView) / 2)) * screen.y;
      EXPECT_LT(across, std::min(screen.x, screen.y) * 1.01f) << at;
      // Inside the walls and under the ceiling, so they close every side of the view.
      glm::vec3 c = g.position();
      for (int k : {0, 2}) {
        EXPECT_GT(c[k], walls->boundsMin[k] + 0.5f) << at;
        EXPECT_LT(c[k], walls->boundsMax[k] - 0.5f) << at;
      }
      EXPECT_GT(c.y, 0.3f) << at;
      EXPECT_LT(c.y, walls->boundsMax.y - 0.5f) << at;
    }
  }
}

// A bigger car is framed from further off: the camera reads what the car draws, not a size
// written down for it (down to minRadius, under which the turntable would fill the screen).
TEST(GarageCamera, ABiggerCarIsSeenFromFurtherOff) {
  Garage g;
  ASSERT_NE(g.cam, nullptr);
  g.menu->VehicleSelect();
  g.Settle();
  struct Seen {
    float radius, distance;
  };
  std::vector<Seen> seen;
  for (size_t i = 0; i < g.menu->menuVehicles.size(); ++i) {
    glm::vec3 centre;
    float radius = 0;
    ASSERT_TRUE(g.cam->CarBounds(centre, radius));
    seen.push_back({std::max(radius, g.cam->minRadius), glm::length(g.position() - centre)});
    g.menu->NextArrow();
    g.Settle();
  }
  ASSERT_GE(seen.size(), 2u);
  auto [small, big] = std::minmax_element(
      seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.radius < b.radius; });
  ASSERT_LT(small->radius * 1.1f, big->radius);  // the garage's cars differ in size
  EXPECT_NEAR(big->distance / small->distance, big->radius / small->radius, 0.05f);
}

// A panel change glides the camera to its new view: eased (slow out, slow in), in moveTime of
// real time, and still there after.
TEST(GarageCamera, GlidesEasedToTheNextPanelsView) {
  Garage g;
  ASSERT_NE(g.cam, nullptr);
  g.Settle();
  glm::vec3 from = g.position();
  g.menu->VehicleSelect();
  g.h.Frames(1);
  int frames = int(std::round(g.cam->moveTime * 60));
  std::vector<float> share;  // of the way gone, frame by frame
  glm::vec3 to;
  {
    // Where it ends, measured by running a copy of the glide to its end first.
    Garage ahead;
    ahead.Settle();
    ahead.menu->VehicleSelect();
    ahead.Settle();
    to = ahead.position();
  }
  float whole = glm::length(to - from);
  ASSERT_GT(whole, 0.2f);
  for (int k = 0; k < frames + 5; ++k) {
    share.push_back(glm::length(g.position() - from) / whole);
    g.h.Frames(1);
  }
  EXPECT_LT(share[1], 0.05f);                   // it starts gently
  EXPECT_NEAR(share[frames / 2], 0.5f, 0.08f);  // halfway at half the time
  EXPECT_NEAR(share[frames], 1.0f, 0.01f);      // there on time
  EXPECT_NEAR(share.back(), 1.0f, 0.01f);       // and stays
  for (size_t k = 1; k < share.size(); ++k) EXPECT_GE(share[k] + 1e-4f, share[k - 1]) << k;
}
