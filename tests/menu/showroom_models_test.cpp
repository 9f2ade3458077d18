// The showroom's cars, the garage's and the career garage's, stand on the turntable: every tyre's
// lowest point on its top, neither in it nor above it (the models' wheels are where the race's
// physics puts them, so the car is lifted by the height its ground is below it).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "menu/MenuManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "support/EngineHarness.h"

namespace {

// The turntable's highest point, in world space.
float TopOf(gl::GameObject* table) {
  auto mesh = table->GetComponent<gl::MeshFilter>()->sharedMesh();
  float top = -1e9f;
  if (mesh)
    for (const gl::Vertex& v : mesh->vertices)
      top = std::max(top, table->transform().TransformPoint(v.position).y);
  return top;
}

// The garage's turntable and the career garage's (the career's own cars, on the car panel of
// the challenge screen, in the same room).
struct Showroom {
  const char* scene;
  const char* turntable;
  std::vector<std::string> cars;  // each car's node, its Visual a child
};

TEST(ShowroomModels, EveryCarsTyresStandOnTheTurntable) {
  const Showroom rooms[] = {
      {"MainMenu",
       "Showroom/Turntable",
       {"Showroom/Cars/Rover", "Showroom/Cars/Trailbike", "Showroom/Cars/Buggy",
        "Showroom/Cars/Sprinter", "Showroom/Cars/Hauler", "Showroom/Cars/Pickup"}},
      {"challengeModeSelection",
       "Canvas/CarPanel/Showroom/Turntable",
       {"Canvas/CarPanel/Car1/Model", "Canvas/CarPanel/Car2/Model", "Canvas/CarPanel/Car3/Model"}},
  };
  for (const Showroom& room : rooms) {
    SCOPED_TRACE(room.scene);
    EngineHarness h({}, true);
    ASSERT_TRUE(h.engine->LoadFirstScene(room.scene));
    h.Frames(2);
    gl::GameObject* table = h.engine->FindPath(room.turntable);
    ASSERT_TRUE(table);
    const float top = TopOf(table);
    ASSERT_GT(top, 0.1f) << "no turntable model";
    for (const std::string& path : room.cars) {
      SCOPED_TRACE(path);
      gl::GameObject* car = h.engine->FindPath(path);
      ASSERT_TRUE(car);
      gl::Transform* found = car->transform().Find("Visual");
      ASSERT_TRUE(found);
      int wheels = 0;
      for (auto& part : found->gameObject()->children()) {
        if (part->name.rfind("Wheel", 0) != 0) continue;
        auto mesh = part->GetComponent<gl::MeshFilter>()->sharedMesh();
        ASSERT_TRUE(mesh) << part->name;
        float bottom = 1e9f;
        for (const gl::Vertex& v : mesh->vertices)
          bottom = std::min(bottom, part->transform().TransformPoint(v.position).y);
        // The deck's grooves stand a few millimetres proud of it, and a tyre's tread a little
        // below its nominal radius.
        EXPECT_NEAR(bottom, top, 0.03f) << part->name;
        ++wheels;
      }
      EXPECT_GE(wheels, 2);
    }
  }
}

// The finishes the garage swaps land on the models: each car's body is drawn with the garage's
// body material for it and every wheel with its rim material, so a new paint or rim shows.
TEST(ShowroomModels, BodyAndRimsWearTheMaterialsTheGarageRefinishes) {
  EngineHarness h({}, true);
  ASSERT_TRUE(h.engine->LoadFirstScene("MainMenu"));
  h.Frames(2);
  MenuManager* menu = MenuManager::instance.get();
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->menuVehicles.size(), 6u);
  auto wears = [](gl::GameObject* part, const gl::AssetRef& ref) {
    auto want = gl::Material::Load(ref.path);
    const auto& mats = part->GetComponent<gl::MeshRenderer>()->sharedMaterials();
    return want && std::find(mats.begin(), mats.end(), want) != mats.end();
  };
  for (const auto& v : menu->menuVehicles) {
    SCOPED_TRACE(v.name);
    ASSERT_TRUE(v.vehicle.get());
    gl::GameObject* visual = v.vehicle->transform().Find("Visual")->gameObject();
    int wheels = 0;
    for (auto& part : visual->children()) {
      if (part->name == "Body") {
        EXPECT_TRUE(wears(part.get(), v.vehicleBody)) << v.vehicleBody.path;
      }
      if (part->name.rfind("Wheel", 0) == 0) {
        EXPECT_TRUE(wears(part.get(), v.VehicleRims)) << part->name;
        ++wheels;
      }
    }
    EXPECT_GE(wheels, 2);
  }
}

}  // namespace
