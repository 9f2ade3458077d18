#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/Camera.h"

using namespace gl;

namespace {

constexpr double kDt = 1.0 / 60.0;

// Counts the trigger entries its object receives, by the other collider's object name.
class TriggerCounter : public Component {
 public:
  std::vector<std::string> entries;
  void OnTriggerEnter(Collider& other) override { entries.push_back(other.gameObject()->name); }
};

GameObject* Box(Engine& e, const std::string& name, glm::vec3 pos, glm::vec3 size,
                const std::string& layer = "Default", bool trigger = false) {
  GameObject* g = e.CreateGameObject(name);
  g->transform().setPosition(pos);
  g->layer = LayerMask::NameToLayer(layer);
  auto* c = g->AddComponent<BoxCollider>();
  c->size = size;
  c->isTrigger = trigger;
  return g;
}

// A body whose collider sits on a child, as on a vehicle.
GameObject* Crate(Engine& e, const std::string& name, glm::vec3 pos,
                  const std::string& layer = "Default") {
  GameObject* g = e.CreateGameObject(name);
  g->transform().setPosition(pos);
  g->AddComponent<Rigidbody>()->mass = 10;
  GameObject* shape = e.CreateGameObject("Shape", g);
  shape->layer = LayerMask::NameToLayer(layer);
  shape->AddComponent<BoxCollider>();
  return g;
}

void Simulate(Engine& e, double seconds) {
  for (int i = 0; i < int(seconds / kDt + 0.5); ++i) e.Frame(kDt, kDt);
}

}  // namespace

TEST(Physics, KinematicBodyIsHeldThenFallsWhenReleased) {
  Engine e;
  Box(e, "Ground", {0, -0.5f, 0}, {50, 1, 50}, "Terrain");
  GameObject* crate = Crate(e, "Crate", {0, 5, 0});
  auto* rb = crate->GetComponent<Rigidbody>();
  rb->isKinematic = true;
  Simulate(e, 1);
  EXPECT_FLOAT_EQ(crate->transform().position().y, 5.f);
  // A held body follows its transform.
  crate->transform().setPosition({1, 6, 0});
  Simulate(e, 0.5);
  EXPECT_FLOAT_EQ(crate->transform().position().y, 6.f);
  rb->isKinematic = false;
  Simulate(e, 0.5);
  EXPECT_LT(crate->transform().position().y, 5.5f);
  Simulate(e, 2);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);  // resting on the ground
  EXPECT_NEAR(crate->transform().position().x, 1.f, 0.05f);
}

TEST(Physics, TimeScaleFreezesAndSlowsTheWorld) {
  Engine e;
  GameObject* crate = Crate(e, "Crate", {0, 50, 0});
  Time::setTimeScale(0);
  Simulate(e, 1);
  EXPECT_FLOAT_EQ(crate->transform().position().y, 50.f);
  Time::setTimeScale(0.01f);
  Simulate(e, 1);  // one hundredth of a second of fall
  EXPECT_NEAR(crate->transform().position().y, 50.f - 0.5f * 9.81f * 0.01f * 0.01f, 2e-3f);
  Time::setTimeScale(1);
}

TEST(Physics, TriggerEnteredOncePerEntryOnBothObjects) {
  Engine e;
  Box(e, "Ground", {0, -0.5f, 0}, {200, 1, 200}, "Terrain");
  GameObject* gate = Box(e, "Gate", {0, 1, 0}, {4, 2, 1}, "Default", true);
  auto* gateLog = gate->AddComponent<TriggerCounter>();
  // One crate slides through, one stops inside.
  GameObject* runner = Crate(e, "Runner", {0, 0.5f, -5});
  GameObject* stopper = Crate(e, "Stopper", {3, 0.5f, -40});
  auto* runnerLog = runner->AddComponent<TriggerCounter>();
  e.Frame(kDt, kDt);
  runner->GetComponent<Rigidbody>()->useGravity = false;
  runner->GetComponent<Rigidbody>()->setVelocity({0, 0.01f, 4});
  stopper->transform().setPosition({1, 0.5f, 0});  // placed inside and left there
  Simulate(e, 3);
  EXPECT_EQ(gateLog->entries, (std::vector<std::string>{"Shape", "Shape"}));
  EXPECT_EQ(runnerLog->entries, (std::vector<std::string>{"Gate"}));  // the body's object hears it
  EXPECT_GT(runner->transform().position().z, 3.f);
  // Back through the gate: a second entry.
  runner->GetComponent<Rigidbody>()->setVelocity({0, 0, -4});
  Simulate(e, 3);
  EXPECT_EQ(runnerLog->entries.size(), 2u);
  EXPECT_EQ(gateLog->entries.size(), 3u);
  // A trigger switched off and on again while the stopper is inside counts a fresh entry.
  gate->GetComponent<BoxCollider>()->setEnabled(false);
  Simulate(e, 0.1);
  gate->GetComponent<BoxCollider>()->setEnabled(true);
  Simulate(e, 0.5);
  EXPECT_EQ(gateLog->entries.size(), 4u);
}

// Overlapping scenery is never paired, but a held (kinematic) body is not scenery: moved into
// a fixed trigger it is heard entering, as a car held on the grid would be.
TEST(Physics, SceneryIsNeverPairedButHeldBodiesStillEnterTriggers) {
  Engine e;
  Box(e, "Ground", {0, -0.5f, 0}, {200, 1, 200}, "Terrain");
  Box(e, "Trunk", {10, 1, 10}, {1, 2, 1});
  Box(e, "Crown", {10, 2, 10}, {3, 1, 3});
  GameObject* gate = Box(e, "Gate", {0, 1, 0}, {4, 2, 1}, "Default", true);
  auto* gateLog = gate->AddComponent<TriggerCounter>();
  GameObject* held = Crate(e, "Held", {0, 1, -10});
  held->GetComponent<Rigidbody>()->isKinematic = true;
  e.Frame(kDt, kDt);
  PhysicsWorld& w = PhysicsWorld::Get();
  EXPECT_EQ(w.pairCount(), 0);  // trunk, crown, gate, ground and the held crate all rest apart
  held->transform().setPosition({0, 1, 0});
  Simulate(e, 0.1);
  EXPECT_EQ(gateLog->entries, (std::vector<std::string>{"Shape"}));
  EXPECT_GT(w.pairCount(), 0);
}

TEST(Physics, IgnoreCollisionPassesRacersButRestsOnGround) {
  Engine e;
  Box(e, "Ground", {0, -0.5f, 0}, {200, 1, 200}, "Terrain");
  GameObject* wall = Crate(e, "Parked", {0, 0.5f, 0});
  wall->GetComponent<Rigidbody>()->mass = 1000;
  GameObject* ghost = Crate(e, "Ghost", {0, 0.6f, -5}, "IgnoreCollision");
  GameObject* solid = Crate(e, "Solid", {3, 0.6f, -5});
  GameObject* parked2 = Crate(e, "Parked2", {3, 0.5f, 0});
  parked2->GetComponent<Rigidbody>()->mass = 1000;
  e.Frame(kDt, kDt);
  ghost->GetComponent<Rigidbody>()->setVelocity({0, 0, 12});
  solid->GetComponent<Rigidbody>()->setVelocity({0, 0, 12});
  Simulate(e, 2);
  EXPECT_GT(ghost->transform().position().z, 2.f);            // drove through
  EXPECT_LT(solid->transform().position().z, -0.5f);          // stopped by the other
  EXPECT_NEAR(ghost->transform().position().y, 0.5f, 0.05f);  // still on the ground
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(LayerMask::NameToLayer("IgnoreCollision"),
                                               LayerMask::NameToLayer("Default")));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(LayerMask::NameToLayer("IgnoreCollision"),
                                                LayerMask::NameToLayer("Terrain")));
}

TEST(Physics, RaycastsRespectLayersTriggersAndChildShapes) {
  Engine e;
  Box(e, "Ground", {0, -0.5f, 0}, {100, 1, 100}, "Terrain");
  Box(e, "Zone", {0, 5, 0}, {4, 1, 4}, "Default", true);
  Box(e, "Hidden", {0, 8, 0}, {4, 1, 4}, "Ignore Raycast");
  GameObject* crate = Crate(e, "Crate", {10, 3, 0});
  crate->GetComponent<Rigidbody>()->isKinematic = true;
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 20, 0), glm::vec3(0, -1, 0), &hit));
  EXPECT_EQ(hit.collider->gameObject()->name, "Ground");  // skips the trigger and the hidden
  EXPECT_NEAR(hit.distance, 20.f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.f, 1e-4f);
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 20, 0), glm::vec3(0, -1, 0), &hit, 100,
                               Physics::kDefaultRaycastLayers, true));
  EXPECT_EQ(hit.collider->gameObject()->name, "Zone");
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0, 20, 0), glm::vec3(0, -1, 0), &hit, 10));
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0, 20, 0), glm::vec3(0, -1, 0), &hit, 100,
                                LayerMask::GetMask("Default")));
  ASSERT_TRUE(Physics::Raycast(glm::vec3(10, 20, 0), glm::vec3(0, -1, 0), &hit));
  EXPECT_EQ(hit.collider->gameObject()->name, "Shape");
  EXPECT_EQ(hit.rigidbody, crate->GetComponent<Rigidbody>());
  EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f);

  // Through the main camera: the screen centre looks straight ahead.
  GameObject* cam = e.CreateGameObject("Cam");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>();
  cam->transform().setPosition({10, 3, -20});
  Ray ray = Camera::main()->ScreenPointToRay({640, 360});
  ASSERT_TRUE(Physics::Raycast(ray, &hit));
  EXPECT_EQ(hit.rigidbody, crate->GetComponent<Rigidbody>());
  EXPECT_NEAR(hit.point.z, -0.5f, 1e-3f);
  // The bottom-left corner looks down and to the left: it meets the ground.
  ray = Camera::main()->ScreenPointToRay({0, 0});
  ASSERT_TRUE(Physics::Raycast(ray, &hit));
  EXPECT_EQ(hit.collider->gameObject()->name, "Ground");
  EXPECT_LT(hit.point.x, 10.f);
}

// Wheel rays test only what was gathered around them; they must hit exactly what a full world
// ray test hits, and fall back to one when they leave the box or the set is stale.
TEST(Physics, RaysAmongGatheredObjectsHitWhatTheWorldTestHits) {
  Engine e;
  GameObject* t = e.CreateGameObject("Terrain");
  t->transform().setPosition({-20, 0, -20});
  auto* terrain = t->AddComponent<TerrainCollider>();
  terrain->resolution = 3;
  terrain->size = {40, 4, 40};
  terrain->heights = {0, 0.2f, 0, 0.1f, 0.5f, 0, 0, 0.3f, 0};
  Box(e, "Rock", {1, 2, 0}, {1, 1, 1});
  Box(e, "Zone", {-1, 2.5f, 0}, {1, 1, 1}, "Default", true);
  Crate(e, "Crate", {0, 2.5f, 2})->GetComponent<Rigidbody>()->isKinematic = true;
  Box(e, "Far", {15, 2, 15}, {1, 1, 1});
  PhysicsWorld& w = PhysicsWorld::Get();
  w.Sync();
  PhysicsWorld::Nearby near;
  w.GatherNearby({-2, 0, -1}, {2, 4, 3}, &near);

  struct Case {
    glm::vec3 from, dir;
    float reach;
    bool triggers;
  };
  const Case cases[] = {
      {{1, 3.5f, 0}, {0, -1, 0}, 3, false},             // the rock's top
      {{-1, 3.5f, 0}, {0, -1, 0}, 3, false},            // through the trigger to the ground
      {{-1, 3.5f, 0}, {0, -1, 0}, 3, true},             // the trigger itself
      {{0, 3.5f, 2}, {0, -1, 0}, 3, false},             // the crate's child shape
      {{-1.5f, 2, -0.5f}, {1, -0.3f, 0.1f}, 4, false},  // slanting, into the rock's side
      {{0.5f, 3.5f, 1}, {0, -1, 0}, 0.5f, false},       // short of everything
      {{1.5f, 3.5f, 1.5f}, {10, -1, 10}, 30, false},    // leaves the box: the far box
  };
  std::set<std::string> met;
  for (int stale = 0; stale < 2; ++stale) {
    if (stale) e.Frame(kDt, kDt);  // a step: the gathered set is out of date
    for (const Case& c : cases) {
      RaycastHit full, among;
      bool a = w.Raycast(c.from, c.dir, c.reach, ~0, c.triggers, nullptr, &full);
      bool b = w.Raycast(c.from, c.dir, c.reach, ~0, c.triggers, nullptr, &among, &near);
      SCOPED_TRACE(testing::Message() << "from " << c.from.x << "," << c.from.y << "," << c.from.z
                                      << (stale ? " stale" : ""));
      ASSERT_EQ(a, b);
      if (!a) continue;
      met.insert(full.collider->gameObject()->name);
      EXPECT_EQ(full.collider, among.collider);
      EXPECT_EQ(full.distance, among.distance);
      EXPECT_EQ(full.normal, among.normal);
    }
  }
  EXPECT_EQ(met, (std::set<std::string>{"Terrain", "Rock", "Zone", "Shape", "Far"}));
}

// Short downward rays, as wheels cast, meet a wide ground slab everywhere at its top face, also
// when the slab is turned; a ray that starts inside it meets nothing. Bullet's own casts missed
// about one ray in a hundred on an 800 m slab and many on a 4 km one.
TEST(Physics, ShortRaysMeetWideSlabsEverywhere) {
  for (float width : {800.f, 4000.f}) {
    Engine e;
    Box(e, "Slab", {0, -0.5f, 0}, {width, 1, width}, "Terrain");
    GameObject* tilted = Box(e, "Tilted", {0, 50, 0}, {width, 1, width}, "Terrain");
    tilted->transform().setRotation(glm::angleAxis(glm::radians(10.f), glm::vec3(1, 0, 0)));
    e.Frame(1.0 / 60, 1.0 / 60);
    int missed = 0, wrong = 0;
    float half = width / 2 - 1;
    for (float x = -half; x <= half; x += width / 41)
      for (float z = -half; z <= half; z += width / 37) {
        RaycastHit hit;
        if (!Physics::Raycast(glm::vec3(x, 1.0f, z), glm::vec3(0, -1, 0), &hit, 1.5f)) {
          ++missed;
          continue;
        }
        if (std::abs(hit.point.y) > 1e-3f || std::abs(hit.normal.y - 1) > 1e-4f) ++wrong;
      }
    EXPECT_EQ(missed, 0) << width << " m slab";
    EXPECT_EQ(wrong, 0) << width << " m slab";
    // The turned slab's top face, straight down from above its centre line.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 60, 0), glm::vec3(0, -1, 0), &hit, 20.f));
    EXPECT_EQ(hit.collider->gameObject()->name, "Tilted");
    EXPECT_NEAR(hit.point.y, 50 + 0.5f / std::cos(glm::radians(10.f)), 1e-3f);
    EXPECT_NEAR(hit.normal.y, std::cos(glm::radians(10.f)), 1e-4f);
    EXPECT_FALSE(Physics::Raycast(glm::vec3(3, -0.5f, 3), glm::vec3(0, -1, 0), &hit, 5.f));
  }
}

TEST(Physics, TerrainHeightFieldCarriesBodiesAtItsHeight) {
  Engine e;
  GameObject* t = e.CreateGameObject("Terrain");
  t->transform().setPosition({-50, 0, -50});
  auto* terrain = t->AddComponent<TerrainCollider>();
  terrain->resolution = 3;
  terrain->size = {100, 10, 100};
  terrain->heights = {0, 0, 0, 0, 0.5f, 0, 0, 0, 0};
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 20, 0), glm::vec3(0, -1, 0), &hit));
  EXPECT_NEAR(hit.point.y, 5.f, 1e-3f);
  EXPECT_NEAR(terrain->SampleHeight({25, 0, 0}), 2.5f, 1e-4f);
  ASSERT_TRUE(Physics::Raycast(glm::vec3(25, 20, 0), glm::vec3(0, -1, 0), &hit));
  EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
  // A bad sample count is reported and gives no collision, not a crash.
  terrain->setEnabled(false);
  terrain->heights.pop_back();
  terrain->setEnabled(true);
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0, 20, 0), glm::vec3(0, -1, 0), &hit));
}

// A sphere query finds solid scenery it touches or sits inside, whatever the shape, and passes
// trigger volumes, layers left out of the mask, and what lies just beyond its radius.
TEST(Physics, SphereChecksFindWhatTheyTouchOrSitInside) {
  Engine e;
  Box(e, "Pillar", {0, 5, 0}, {2, 10, 2});
  Box(e, "Zone", {20, 0, 0}, {4, 4, 4}, "Default", true);
  Box(e, "Hidden", {-20, 0, 0}, {4, 4, 4}, "Ignore Raycast");
  Crate(e, "Crate", {0, 0, 20})->GetComponent<Rigidbody>()->isKinematic = true;
  GameObject* ground = e.CreateGameObject("Ground");
  ground->transform().setPosition({100, -1, -50});  // flat, from x 100 to 200, z -50 to 50
  auto* terrain = ground->AddComponent<TerrainCollider>();
  terrain->size = {100, 1, 100};
  terrain->heights = {0, 0, 0, 0};
  struct Case {
    glm::vec3 at;
    float radius;
    int mask;
    bool touches;
  } cases[] = {
      {{0, 5, 0}, 0.5f, Physics::kDefaultRaycastLayers, true},    // deep inside the pillar
      {{3.9f, 5, 0}, 3.f, Physics::kDefaultRaycastLayers, true},  // 2.9 from its side
      {{4.1f, 5, 0}, 3.f, Physics::kDefaultRaycastLayers, false},
      {{0, 12.5f, 0}, 3.f, Physics::kDefaultRaycastLayers, true},   // over its top
      {{20, 0, 0}, 1.f, Physics::kDefaultRaycastLayers, false},     // a trigger volume
      {{-20, 0, 0}, 1.f, Physics::kDefaultRaycastLayers, false},    // Ignore Raycast
      {{0, 5, 0}, 0.5f, LayerMask::GetMask("Terrain"), false},      // a layer left out
      {{0, 0, 20}, 0.2f, Physics::kDefaultRaycastLayers, true},     // a body's child shape
      {{150, 0.5f, 0}, 2.f, Physics::kDefaultRaycastLayers, true},  // a terrain 1.5 below
      {{150, 1.5f, 0}, 2.f, Physics::kDefaultRaycastLayers, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Physics::CheckSphere(c.at, c.radius, c.mask), c.touches)
        << c.at.x << " " << c.at.y << " " << c.at.z << " r " << c.radius;
}
