#include <gtest/gtest.h>

#include <cmath>

#include "app/AllTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racekit/AiDriver.h"
#include "platform/racekit/PathCircuit.h"
#include "platform/vehicle/VehicleController.h"

using namespace gl;

namespace {

constexpr double kDt = 1.0 / 60.0;

// Metres of an oval loop one computer driver covers in `seconds` on flat ground of one
// surface: the corners ask for the grip the surface has, the straights for the car's pull.
float DistanceDriven(SurfaceType surface, AiDriver::AiDifficulty level, double seconds) {
  RegisterAllTypes();
  Engine e;
  GameObject* g = e.CreateGameObject("Ground");
  g->layer = LayerMask::NameToLayer("Terrain");
  g->transform().setPosition({0, -0.5f, 0});
  auto* box = g->AddComponent<BoxCollider>();
  box->size = {1000, 1, 1000};
  box->surface = surface;
  GameObject* root = e.CreateGameObject("Path");
  const int n = 16;
  for (int i = 0; i < n; ++i) {
    float th = 2 * 3.14159265f * float(i) / n;
    e.CreateGameObject("N" + std::to_string(i), root)
        ->transform()
        .setPosition({100 * std::cos(th), 0, 55 * std::sin(th)});
  }
  auto* path = root->AddComponent<PathCircuit>();
  path->Build();
  GameObject* car = e.CreateGameObject("Car");
  car->transform().setPosition(path->PositionAt(0) + glm::vec3(0, 0.9f, 0));
  glm::vec3 d = path->DirectionAt(0);
  car->transform().setRotation(glm::angleAxis(std::atan2(d.x, d.z), glm::vec3(0, 1, 0)));
  auto* rb = car->AddComponent<Rigidbody>();
  rb->mass = 1200;
  rb->centerOfMass = {0, -0.35f, 0};
  auto* vc = car->AddComponent<VehicleController>();
  vc->maxSpeed = 32;
  vc->engineForce = 7000;
  e.CreateGameObject("Body", car)->AddComponent<BoxCollider>()->size = {1.8f, 0.7f, 4.1f};
  auto* ai = car->AddComponent<AiDriver>();
  ai->difficulty = level;
  ai->path = path;
  float total = 0, last = 0;
  const float len = path->totalLength();
  for (int f = 0; f < int(seconds / kDt); ++f) {
    e.Frame(kDt, kDt);
    float now = std::max(ai->distance(), 0.f);
    float step = now - last;
    if (step < -len / 2) step += len;  // across the start line
    if (step > len / 2) step -= len;
    total += step;
    last = now;
  }
  EXPECT_FALSE(car->transform().up().y < 0.3f) << int(surface);
  return total;
}

}  // namespace

// On every kind of ground, sealed road to open snow, the Hard driver gets clearly further
// round the same loop in the same time than the Easy one: the levels stay apart where the grip
// is low, and neither spins itself out braking into a snowy bend.
TEST(AiDriver, HardOutrunsEasyOnEverySurface) {
  for (SurfaceType s : {SurfaceType::Road, SurfaceType::DirtRoad, SurfaceType::Gravel,
                        SurfaceType::SnowRoad, SurfaceType::Dirt, SurfaceType::Snow}) {
    float easy = DistanceDriven(s, AiDriver::AiDifficulty::Easy, 40);
    float hard = DistanceDriven(s, AiDriver::AiDifficulty::Hard, 40);
    EXPECT_GT(easy, 150.f) << int(s);
    EXPECT_GT(hard, easy * 1.05f) << int(s);
  }
}
