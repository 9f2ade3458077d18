// Six computer-driven cars on the test track for 60 s of game time, next to a bare Bullet world
// with six raycast vehicles stepped the same way (120 Hz steps under 60 Hz frames).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "app/AllTypes.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFrames = 60 * 60;

double RunCircuit() {
  RegisterAllTypes();
  gl::EngineOptions o;
  o.seed = 1;
  o.autopilot = true;
  gl::Engine e(o);
  e.LoadFirstScene("DirtTestTrack");
  e.Frame(kFrame, kFrame);
  auto t0 = std::chrono::steady_clock::now();
  for (int f = 0; f < kFrames; ++f) e.Frame(kFrame, kFrame);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double RunBareBullet() {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  btBoxShape groundShape(btVector3(400, 0.5f, 400));
  btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape));
  ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  world.addRigidBody(&ground);
  btBoxShape box(btVector3(0.9f, 0.35f, 2.05f));
  btCompoundShape chassisShape;
  chassisShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.85f, 0)), &box);  // above the wheel hard points
  btDefaultVehicleRaycaster raycaster(&world);
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = 30;
  tuning.m_maxSuspensionForce = 1e7f;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btRaycastVehicle>> cars;
  for (int i = 0; i < 6; ++i) {
    btVector3 inertia;
    chassisShape.calculateLocalInertia(1200, inertia);
    auto body = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(1200, nullptr, &chassisShape, inertia));
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(i * 8.f - 20, 0.4f, 0)));
    body->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(body.get());
    auto car = std::make_unique<btRaycastVehicle>(tuning, body.get(), &raycaster);
    car->setCoordinateSystem(0, 1, 2);
    for (int w = 0; w < 4; ++w)
      car->addWheel(btVector3(w % 2 ? 0.85f : -0.85f, 0.35f, w < 2 ? 1.3f : -1.3f), btVector3(0, -1, 0),
                    btVector3(-1, 0, 0), 0.45f, 0.38f, tuning, w < 2);
    world.addAction(car.get());
    bodies.push_back(std::move(body));
    cars.push_back(std::move(car));
  }
  auto t0 = std::chrono::steady_clock::now();
  for (int f = 0; f < kFrames; ++f)
    for (int s = 0; s < 2; ++s) {
      for (auto& c : cars) {
        c->applyEngineForce(1500, 2);
        c->applyEngineForce(1500, 3);
        c->setSteeringValue(0.2f, 0);
        c->setSteeringValue(0.2f, 1);
      }
      world.stepSimulation(btScalar(1.0 / 120), 0, btScalar(1.0 / 120));
    }
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  for (auto& c : cars) world.removeAction(c.get());
  for (auto& b : bodies) world.removeRigidBody(b.get());
  world.removeRigidBody(&ground);
  return secs;
}

// Both in one run, so the ratio compares like with like on the same machine state.
void BM_SixCarsVsBareBullet(benchmark::State& state) {
  gl::Log::SetStderr(false);
  double game = 0, bare = 0;
  for (auto _ : state) {
    game += RunCircuit();
    bare += RunBareBullet();
  }
  double n = double(state.iterations());
  state.counters["game_s"] = game / n;
  state.counters["bare_s"] = bare / n;
  state.counters["ratio"] = game / bare;
  state.counters["ms_per_frame"] = game / n / kFrames * 1e3;
}
BENCHMARK(BM_SixCarsVsBareBullet)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
