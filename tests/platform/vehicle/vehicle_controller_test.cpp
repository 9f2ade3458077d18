/*
 * Drives a simulated car over flat ground and checks its speed, heading, slip and stopping
 * distance. A Track holds an engine with one ground box and one car, and Drive feeds it constant
 * inputs frame by frame at a fixed step. Most checks compare two or more runs, each on a new
 * Track, and ask for a margin between them instead of exact physics numbers. The car starts at
 * rest facing +Z, so headings are measured from there.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/vehicle/VehicleController.h"

using namespace gl;

namespace {

constexpr double kDt = 1.0 / 60.0;

struct Track {
  Engine e;
  VehicleController* car = nullptr;
  explicit Track(SurfaceType surface) {
    GameObject* g = e.CreateGameObject("Ground");
    g->layer = LayerMask::NameToLayer("Terrain");
    // The box is 1 thick and centred at -0.5, so its top face lies at y = 0.
    g->transform().setPosition({0, -0.5f, 0});
    auto* box = g->AddComponent<BoxCollider>();
    box->size = {2000, 1, 2000};
    box->surface = surface;
    GameObject* root = e.CreateGameObject("Car");
    // The car starts above the ground and drops onto its wheels during the first frames of
    // driving.
    root->transform().setPosition({0, 0.9f, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    rb->mass = 1200;
    rb->centerOfMass = {0, -0.35f, 0};
    car = root->AddComponent<VehicleController>();
    car->maxSpeed = 32;
    car->engineForce = 7000;
    GameObject* body = e.CreateGameObject("Body", root);
    // The 0.7 tall box is centred 0.25 above the root and so spans -0.1 to 0.6, which leaves its
    // underside 0.8 above the ground at the start.
    body->transform().localPosition = {0, 0.25f, 0};
    body->AddComponent<BoxCollider>()->size = {1.8f, 0.7f, 4.1f};
  }
  void Drive(double seconds, float steer, float throttle, float brake = 0, bool handbrake = false) {
    // Adding 0.5 rounds to the nearest frame count, as a quotient a hair under a whole number
    // would otherwise lose a frame. 0.3 seconds is 18 frames, and passing kDt runs exactly one.
    for (int i = 0; i < int(seconds / kDt + 0.5); ++i) {
      car->SetInputs(steer, throttle, brake, handbrake);
      e.Frame(kDt, kDt);
    }
  }
};

}  // namespace

TEST(VehicleController, AcceleratesBrakesAndSettlesOnItsWheels) {
  Track t(SurfaceType::Road);
  // A second without input lets the car land, so the wheel and speed checks see it at rest.
  t.Drive(1, 0, 0);
  EXPECT_EQ(t.car->wheelsGrounded(), 4);
  EXPECT_FALSE(t.car->overturned());
  EXPECT_NEAR(t.car->speed(), 0, 0.1f);
  t.Drive(4, 0, 1);
  float fast = t.car->speed();
  EXPECT_GT(fast, 15.f);
  // The half unit above maxSpeed allows for a small overshoot.
  EXPECT_LE(fast, 32.5f);
  EXPECT_GT(t.car->transform().position().z, 30.f);  // forward is +Z
  EXPECT_NEAR(t.car->slipAngle(), 0, 1.f);
  t.Drive(2, 0, 0, 1);
  EXPECT_LT(t.car->speed(), fast - 12.f);
}

// One engine runs at a time: each measurement builds its own track.
// The nitro pulls harder and flames from the exhaust while it burns.
TEST(VehicleController, NitroAddsToThePull) {
  // Set anew by each run and read only inside the lambda, while that run's track still exists.
  ParticleEmitter* flame = nullptr;
  auto speedAfter = [&](bool nitro) {
    Track t(SurfaceType::Road);
    GameObject* group = t.e.CreateGameObject("Nitro", t.car->gameObject());
    flame = t.e.CreateGameObject("Flame", group)->AddComponent<ParticleEmitter>();
    t.car->nitroGroup = group;
    t.Drive(1, 0, 1);
    // Throttle alone must not light the flame; only FireNitro may.
    EXPECT_EQ(flame->aliveCount(), 0);
    if (nitro) t.car->FireNitro();
    EXPECT_EQ(t.car->nitroActive(), nitro);
    t.Drive(1, 0, 1);
    EXPECT_EQ(flame->aliveCount() > 0, nitro);
    // Taken one second after firing, before the burn-out stretch below changes the speed.
    float v = t.car->speed();
    t.Drive(1.5, 0, 1);  // burnt out, and the last flames gone
    EXPECT_EQ(flame->aliveCount(), 0);
    return v;
  };
  float plain = speedAfter(false);
  EXPECT_GT(speedAfter(true), plain + 1.f);
}

TEST(VehicleController, InputSwitchOffIgnoresTheDriver) {
  Track t(SurfaceType::Road);
  t.car->canControl = false;
  // Full steering and throttle are still sent, so standing still shows that the switch blocks
  // them.
  t.Drive(2, 1, 1);
  EXPECT_NEAR(t.car->speed(), 0, 0.2f);
  t.car->canControl = true;
  t.Drive(2, 0, 1);
  EXPECT_GT(t.car->speed(), 5.f);
}

TEST(VehicleController, CornersOnRoadAndSlidesWideOnSnow) {
  float heading[3];
  SurfaceType surfaces[] = {SurfaceType::Road, SurfaceType::Dirt, SurfaceType::Snow};
  for (int i = 0; i < 3; ++i) {
    Track t(surfaces[i]);
    t.Drive(4, 0, 1);
    // Confirms that the wheels read the surface under test, without which the comparison of
    // headings would mean nothing.
    EXPECT_EQ(t.car->wheelSurface(0), surfaces[i]);
    t.Drive(1.5, 1, 0.6f);
    glm::vec3 f = t.car->forwardDirection();
    // Zero is the starting direction +Z and positive values turn toward +X: a forward vector with
    // equal x and z gives 45 degrees.
    heading[i] = glm::degrees(std::atan2(f.x, f.z));
    EXPECT_FALSE(t.car->overturned()) << i;
  }
  EXPECT_GT(heading[0], 20.f);  // steering right turns toward +X
  EXPECT_GT(heading[0], heading[1]);
  EXPECT_GT(heading[1], heading[2] + 3.f);  // on snow the car runs wide
}

TEST(VehicleController, SteeringNarrowsWithSpeedAndHandbrakeKicksTheRearOut) {
  // Degrees of heading per metre travelled in half a second of full lock.
  auto turnPerMetre = [](double runUp) {
    Track t(SurfaceType::Road);
    t.Drive(runUp, 0, 1);
    glm::vec3 f0 = t.car->forwardDirection(), p0 = t.car->transform().position();
    t.Drive(0.5, 1, 0.3f);
    glm::vec3 f1 = t.car->forwardDirection(), p1 = t.car->transform().position();
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp.
    float deg = glm::degrees(std::acos(std::clamp(glm::dot(f0, f1), -1.f, 1.f)));
    // Dividing by distance keeps a faster car from scoring higher just for covering more ground.
    // The floor of 0.1 avoids dividing by zero if the car barely moved.
    return deg / std::max(glm::length(p1 - p0), 0.1f);
  };
  float slow = turnPerMetre(1.2), quick = turnPerMetre(5);
  EXPECT_GT(slow, quick * 1.5f);
  auto maxSlip = [](bool handbrake) {
    Track t(SurfaceType::Dirt);
    t.Drive(5, 0, 1);
    float m = 0;
    // Driving one frame at a time catches the peak slip in either direction, which a single
    // reading at the end could miss.
    for (int k = 0; k < 40; ++k) {
      t.Drive(kDt, 1, 0, 0, handbrake);
      m = std::max(m, std::abs(t.car->slipAngle()));
    }
    return m;
  };
  float plain = maxSlip(false);
  EXPECT_GT(maxSlip(true), plain + 3.f);
}

// From the same speed the brakes stop the car soonest on the road, later on a dirt road and
// much later on a snow road.
TEST(VehicleController, BrakingDistanceFollowsTheRoadSurface) {
  auto stoppingDistance = [](SurfaceType s) {
    Track t(s);
    // The cap of 600 frames, or 10 seconds, ends the loop even if the car never reaches 20; the
    // check after it then reports that.
    for (int i = 0; i < 600 && t.car->speed() < 20.f; ++i) t.Drive(kDt, 0, 1);
    EXPECT_GE(t.car->speed(), 20.f) << int(s);
    glm::vec3 from = t.car->transform().position();
    for (int i = 0; i < 900 && t.car->speed() > 0.5f; ++i) t.Drive(kDt, 0, 0, 1);
    return glm::length(t.car->transform().position() - from);
  };
  float road = stoppingDistance(SurfaceType::Road);
  float dirtRoad = stoppingDistance(SurfaceType::DirtRoad);
  float snowRoad = stoppingDistance(SurfaceType::SnowRoad);
  // The margins build on each other: a road stop of 20 needs more than 21 on the dirt road, and a
  // dirt road stop of 21 needs more than 27.3 on snow.
  EXPECT_GT(dirtRoad, road * 1.05f);
  EXPECT_GT(snowRoad, dirtRoad * 1.3f);
}

// A handbrake turn swings the car round a good deal further than the steering alone and
// carries most of its speed through it, rather than spinning it down to a crawl.
TEST(VehicleController, HandbrakeTurnYawsTheCarAndKeepsItsSpeed) {
  struct Turn {
    float yaw, speedKept;
  };
  auto turn = [](bool handbrake) {
    Track t(SurfaceType::DirtRoad);
    for (int i = 0; i < 600 && t.car->speed() < 18.f; ++i) t.Drive(kDt, 0, 1);
    glm::vec3 f0 = t.car->forwardDirection();
    // The length of the body's velocity counts sideways motion too, which matters while the car
    // slides.
    float v0 = glm::length(t.car->gameObject()->GetComponent<Rigidbody>()->velocity());
    // Both runs steer alike for 0.8 seconds; only the first 0.3 differ, by the handbrake.
    t.Drive(0.3, 1, 0.3f, 0, handbrake);
    t.Drive(0.5, 1, 0.3f);
    glm::vec3 f1 = t.car->forwardDirection();
    float v1 = glm::length(t.car->gameObject()->GetComponent<Rigidbody>()->velocity());
    EXPECT_FALSE(t.car->overturned());
    // speedKept is a ratio: entering at 18 and leaving at 13.5 gives 0.75, which passes the 0.7
    // limit.
    return Turn{glm::degrees(std::acos(std::clamp(glm::dot(f0, f1), -1.f, 1.f))), v1 / v0};
  };
  Turn plain = turn(false), slide = turn(true);
  EXPECT_GT(slide.yaw, plain.yaw + 8.f);
  EXPECT_GT(slide.speedKept, 0.7f);
}
