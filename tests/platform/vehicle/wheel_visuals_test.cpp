// The wheel models follow the drive controller: each tyre stands on the ground it rolls over (not
// in it, not above it), rides up and down on its suspension without going into the body, the
// steered ones turn with the lock and all roll with the speed. Every garage car, as the game
// dresses it.
#include <gtest/gtest.h>

#include <cmath>

#include "app/AllTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/racekit/PlayerInput.h"
#include "platform/serialize/SceneIO.h"
#include "platform/vehicle/DriveControl.h"
#include "platform/vehicle/WheelVisuals.h"

using namespace gl;

namespace {

constexpr double kDt = 1.0 / 60.0;

// A car on a flat field whose top is at y = 0, with a ramp ahead to throw it into the air.
struct Field {
  Engine e;
  GameObject* car = nullptr;
  DriveControl* drive = nullptr;
  WheelVisuals* looks = nullptr;
  std::vector<glm::vec3> rest;

  explicit Field(const std::string& name) {
    RegisterAllTypes();
    GameObject* g = e.CreateGameObject("Ground");
    g->layer = LayerMask::NameToLayer("Terrain");
    g->transform().setPosition({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->size = {2000, 1, 2000};
    GameObject* ramp = e.CreateGameObject("Ramp");
    ramp->layer = LayerMask::NameToLayer("Terrain");
    ramp->transform().setPosition({0, 0, 60});
    ramp->transform().setEulerAngles({-14, 0, 0});
    ramp->AddComponent<BoxCollider>()->size = {12, 0.6f, 12};
    auto tmpl = TemplateRef{"resources/vehicles/" + name}.Load();
    if (!tmpl) return;
    car = e.InstantiateTemplate(*tmpl, name, {0, 1.0f, 0}, glm::quat(1, 0, 0, 0));
    if (auto* input = car->GetComponent<PlayerInput>()) input->setEnabled(false);
    for (auto& c : car->components())
      if (auto* d = dynamic_cast<DriveControl*>(c.get())) drive = d;
    looks = car->GetComponent<WheelVisuals>();
    if (looks)
      for (auto& w : looks->wheels) rest.push_back(w->transform().localPosition);
  }
  void Drive(double seconds, float steer, float throttle) {
    for (int i = 0; i < int(seconds / kDt + 0.5); ++i) {
      drive->SetInputs(steer, throttle, 0, false);
      e.Frame(kDt, kDt);
    }
  }
  GameObject* wheel(size_t i) const { return looks->wheels[i].get(); }
  // The lowest point of wheel i's tyre, in the world.
  float TyreBottom(size_t i) const {
    return wheel(i)->transform().position().y - looks->wheelRadius;
  }
};

class CarWheels : public ::testing::TestWithParam<const char*> {};

TEST_P(CarWheels, StandOnTheGroundRideTheSuspensionSteerAndRoll) {
  Field f(GetParam());
  ASSERT_TRUE(f.car && f.drive && f.looks) << GetParam() << " is not dressed with WheelVisuals";
  const size_t n = f.looks->wheels.size();
  ASSERT_EQ(n, f.rest.size());
  ASSERT_GE(n, 2u);

  // Settled on flat ground every tyre touches it, within a couple of centimetres, and stands
  // where it was placed: the rest pose is where the physics puts the wheel.
  f.Drive(2, 0, 0);
  for (size_t i = 0; i < n; ++i) {
    EXPECT_NEAR(f.TyreBottom(i), 0.f, 0.025f) << "wheel " << i << " of " << GetParam();
    EXPECT_NEAR(f.wheel(i)->transform().localPosition.y, f.rest[i].y, 0.03f) << "wheel " << i;
  }

  // Straight over the ramp and through the landing the wheels hang and are pushed up, but
  // never rise into the body nor hang further than their travel.
  float lowest = 0, highest = 0;
  for (int frame = 0; frame < 360; ++frame) {
    f.Drive(kDt, 0, 1);
    for (size_t i = 0; i < n; ++i) {
      float off = f.wheel(i)->transform().localPosition.y - f.rest[i].y;
      lowest = std::min(lowest, off);
      highest = std::max(highest, off);
      ASSERT_LE(off, f.looks->bumpTravel + 1e-4f) << "wheel " << i << " of " << GetParam();
      ASSERT_GE(off, -f.looks->droopTravel - 1e-4f) << "wheel " << i << " of " << GetParam();
    }
  }
  EXPECT_LT(lowest, -0.03f) << GetParam() << ": the wheels never hung";
  EXPECT_GT(highest, 0.02f) << GetParam() << ": the wheels never rode up";

  // Steering turns only the steered wheels, the way the car turns; rolling turns them all.
  f.Drive(1.5, 0.8f, 1);
  const glm::vec3 nose = f.car->transform().forward();
  for (size_t i = 0; i < n; ++i) {
    glm::vec3 axle = f.wheel(i)->transform().right();
    bool steered = int(i) < f.looks->steeredWheels;
    // The rolling axle of a wheel turned right leans back from the car's right.
    float turn = glm::dot(axle, nose);
    if (steered)
      EXPECT_LT(turn, -0.05f) << "steered wheel " << i << " of " << GetParam();
    else
      EXPECT_NEAR(turn, 0.f, 0.02f) << "wheel " << i << " of " << GetParam();
    glm::vec3 up = f.wheel(i)->transform().up(), carUp = f.car->transform().up();
    EXPECT_LT(glm::dot(up, carUp), 0.999f)
        << "wheel " << i << " of " << GetParam() << " never rolled";
  }
}

INSTANTIATE_TEST_SUITE_P(Garage, CarWheels,
                         ::testing::Values("Rover", "Trailbike", "Buggy", "Sprinter", "Hauler",
                                           "Pickup"));

// A wheel list naming nothing is said once and left out; the rest still follow.
TEST(WheelVisuals, AMissingWheelIsSaidAndLeftOut) {
  Field f("Rover");
  ASSERT_TRUE(f.looks);
  f.looks->wheels[1] = {};
  LogCapture log;
  f.Drive(1, 0, 0);
  EXPECT_EQ(log.Count(": wheel 1 names no object"), 1);
  EXPECT_NEAR(f.TyreBottom(0), 0.f, 0.025f);
}

}  // namespace
