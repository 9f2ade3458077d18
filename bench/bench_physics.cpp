// The physics ceiling next to the game: a full six-racer race on DirtCircuit under the
// autopilot, and in the same run a bare Bullet world holding nothing but a static plane and six
// raycast vehicles built like the game's standard car, both stepped at 120 Hz with one substep.
// The ratio says how close the race runs to what the cars alone cost Bullet.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "AutopilotRace.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "race/RaceManager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kMaxFrames = 60 * 240;
constexpr double kStep = 1.0 / 120.0;

struct Run {
  double seconds = 0;
  long steps = 0;
  int wheelsDown = 0;
};

Run RunRace() {
  auto engine = StartAutopilotRace(3);
  gl::Engine& e = *engine;
  Run r;
  int frames = 0;
  auto t0 = std::chrono::steady_clock::now();
  while (frames < kMaxFrames) {
    e.Frame(kFrame, kFrame);
    ++frames;
    if (RaceManager::instance && RaceManager::instance->_raceState == gl::RaceState::Complete)
      break;
  }
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  r.steps = long(frames * kFrame / gl::Time::fixedDeltaTime() + 0.5);
  return r;
}

// The standard car (Rover): 1200 kg with its centre of mass 0.35 m below the body's origin, a
// 1.8 x 0.7 x 4.1 m box 0.25 m above it, and the controller's default suspension and wheels.
Run RunCeiling(long steps) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  btStaticPlaneShape planeShape(btVector3(0, 1, 0), 0);
  btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &planeShape));
  world.addRigidBody(&ground);
  btBoxShape box(btVector3(0.9f, 0.35f, 2.05f));
  btCompoundShape chassisShape;
  chassisShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.6f, 0)), &box);
  btDefaultVehicleRaycaster raycaster(&world);
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = 30;
  tuning.m_suspensionDamping = 4.4f;
  tuning.m_suspensionCompression = 2.3f;
  tuning.m_frictionSlip = 1.6f;
  tuning.m_maxSuspensionTravelCm = 45;
  tuning.m_maxSuspensionForce = 1e7f;
  const float mass = 1200;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btRaycastVehicle>> cars;
  for (int i = 0; i < 6; ++i) {
    btVector3 inertia;
    chassisShape.calculateLocalInertia(mass, inertia);
    auto body = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, &chassisShape, inertia));
    body->setWorldTransform(
        btTransform(btQuaternion::getIdentity(), btVector3(i * 8.f - 20, 0.9f, 0)));
    body->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(body.get());
    auto car = std::make_unique<btRaycastVehicle>(tuning, body.get(), &raycaster);
    car->setCoordinateSystem(0, 1, 2);
    for (int w = 0; w < 4; ++w) {
      btWheelInfo& wi =
          car->addWheel(btVector3(w % 2 ? 0.85f : -0.85f, 0.35f, w < 2 ? 1.3f : -1.3f),
                        btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.45f, 0.38f, tuning, w < 2);
      wi.m_rollInfluence = 0.1f;
    }
    world.addAction(car.get());
    bodies.push_back(std::move(body));
    cars.push_back(std::move(car));
  }
  auto t0 = std::chrono::steady_clock::now();
  for (long s = 0; s < steps; ++s) {
    for (auto& c : cars) {
      c->applyEngineForce(3500, 2);
      c->applyEngineForce(3500, 3);
      c->setSteeringValue(0.05f, 0);
      c->setSteeringValue(0.05f, 1);
    }
    world.stepSimulation(btScalar(kStep), 0, btScalar(kStep));
  }
  Run r;
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  r.steps = steps;
  // A ceiling whose cars left the ground would measure nothing: count the wheels still down.
  for (auto& c : cars)
    for (int w = 0; w < c->getNumWheels(); ++w)
      r.wheelsDown += c->getWheelInfo(w).m_raycastInfo.m_isInContact;
  for (auto& c : cars) world.removeAction(c.get());
  for (auto& b : bodies) world.removeRigidBody(b.get());
  world.removeRigidBody(&ground);
  return r;
}

// Both in one run, alternated, so the ratio compares like with like on the same machine state.
void BM_RaceVsCeiling(benchmark::State& state) {
  gl::Log::SetStderr(false);
  double race = 0, ceiling = 0;
  long steps = 0;
  int wheelsDown = 0;
  for (auto _ : state) {
    Run r = RunRace();
    Run c = RunCeiling(r.steps);
    race += r.seconds;
    ceiling += c.seconds;
    steps += r.steps;
    wheelsDown = c.wheelsDown;
  }
  state.counters["race_us_per_step"] = race / double(steps) * 1e6;
  state.counters["ceiling_us_per_step"] = ceiling / double(steps) * 1e6;
  state.counters["race_vs_ceiling"] = ceiling / race;
  state.counters["ceiling_wheels_down"] = wheelsDown;
  state.counters["steps"] = double(steps) / double(state.iterations());
}
BENCHMARK(BM_RaceVsCeiling)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
