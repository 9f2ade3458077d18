#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racekit/GhostRecorder.h"
#include "platform/racekit/PathCircuit.h"
#include "platform/racekit/PlayerInput.h"
#include "platform/racekit/ReplayRecorder.h"
#include "platform/render/MeshRenderer.h"
#include "race/RaceManager.h"
#include "support/EngineHarness.h"
#include "support/PathFollower.h"
#include "support/RaceRun.h"

namespace {

// A square loop 160 m round with its second node 5 m up, a two-slot grid on the first
// straight, and the car of the ghost fixture (renderers with one, two and no materials).
gl::Json Scene(gl::Json race) {
  gl::Json rm = {{"type", "RaceManager"},
                 {"pathContainer", {{"ref", "Path"}}},
                 {"spawnpointContainer", {{"ref", "Grid"}}},
                 {"playerCar", {{"template", "resources/vehicles/GhostCar"}}},
                 {"opponentCars", {{{"template", "resources/vehicles/Opp1"}}}},
                 {"_playerSpawnPosition", "Selected"},
                 {"playerStartRank", 1},
                 {"totalRacers", 2},
                 {"countdownDelay", 0.5},
                 {"countdownFrom", 0},
                 {"timeTrialStartPoint", {{"ref", "TimeTrialStart"}}}};
  rm.update(race);
  gl::Json path = racerun::SquareLoop(5);
  gl::Json grid = {
      {"name", "Grid"},
      {"children",
       {{{"name", "S1"}, {"transform", {{"position", {10, 0, 20}}, {"rotation", {0, 90, 0}}}}},
        {{"name", "S2"}, {"transform", {{"position", {10, 0, 16}}}}}}}};
  gl::Json rig = {{"name", "Rig"},
                  {"components",
                   {{{"type", "RaceCameraRig"},
                     {"playerCamera", {{"ref", "Rig/Player"}}},
                     {"cinematicCamera", {{"ref", "Rig/Cinematic"}}}}}},
                  {"children", {{{"name", "Player"}}, {{"name", "Cinematic"}, {"active", false}}}}};
  gl::Json objects = gl::Json::array();
  objects.push_back(path);
  objects.push_back(grid);
  objects.push_back({{"name", "Race"}, {"components", {rm, {{"type", "ReplayRecorder"}}}}});
  objects.push_back({{"name", "Board"}, {"components", {{{"type", "StandingsBoard"}}}}});
  objects.push_back(rig);
  // 10 m before the line on the last straight.
  objects.push_back({{"name", "TimeTrialStart"}, {"transform", {{"position", {0, 0, 10}}}}});
  return {{"name", "GhostTest"}, {"objects", objects}};
}

struct Race : racerun::RaceRun {
  explicit Race(gl::Json race = gl::Json::object(), const std::string& dataDir = "")
      : RaceRun(Scene(std::move(race)), 3, dataDir) {
    EXPECT_TRUE(loaded);
  }
  void UntilStarted() {
    RaceRun::UntilStarted();
    ASSERT_TRUE(rm().raceStarted);
  }
  gl::GameObject* node(int i) { return gl::GameObject::Find("Path")->children()[size_t(i)].get(); }
  int Layer(gl::GameObject* car, const char* path) {
    return gl::Engine::Current()->FindPath(car->name + "/" + path)->layer;
  }
};

const int kDefault = 0;
int IgnoreCollision() { return gl::LayerMask::NameToLayer("IgnoreCollision"); }

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol, const char* what) {
  EXPECT_LT(glm::distance(a, b), tol) << what << ": (" << a.x << ", " << a.y << ", " << a.z
                                      << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

int CountNamed(const std::string& name) {
  int n = 0;
  gl::Engine::Current()->ForEachObject([&](gl::GameObject* o) { n += o->name == name; }, true);
  return n;
}

}  // namespace

TEST(Respawn, IgnoredOnTheGridThenOnTheNodeWithoutCollisionsForItsTime) {
  Race r;
  gl::GameObject* car = r.player();
  glm::vec3 grid = car->transform().position();
  r.rm().RespawnRacer(car, r.node(1), 3);  // during the countdown
  r.h.Frames(1);
  ExpectNear(car->transform().position(), grid, 1e-3f, "held on its slot");
  EXPECT_EQ(r.Layer(car, "Body"), kDefault);

  r.UntilStarted();
  auto* body = car->GetComponent<gl::Rigidbody>();
  body->setVelocity({5, 0, 0});
  body->setAngularVelocity({0, 1, 0});
  r.h.Frames(2);
  double at = gl::Time::timeAsDouble();
  r.rm().RespawnRacer(car, r.node(1), 3);
  // The node is 5 m up: the car is placed 6 m up, turned as the node, and standing still.
  ExpectNear(car->transform().position(), {40, 6, 20}, 1e-3f, "one unit above the node");
  EXPECT_LT(
      glm::angle(car->transform().rotation() * glm::inverse(r.node(1)->transform().rotation())),
      1e-3f);
  EXPECT_EQ(body->velocity(), glm::vec3(0));
  EXPECT_EQ(body->angularVelocity(), glm::vec3(0));
  // Every descendant goes through the others; the car's own object keeps its layer.
  EXPECT_EQ(r.Layer(car, "Body"), IgnoreCollision());
  EXPECT_EQ(r.Layer(car, "Shell/Trim"), IgnoreCollision());
  EXPECT_EQ(car->layer, kDefault);
  r.Until(at + 2.9);
  EXPECT_EQ(r.Layer(car, "Body"), IgnoreCollision());
  r.Until(at + 3.05);
  EXPECT_EQ(r.Layer(car, "Shell/Trim"), kDefault);

  // The drivers' request puts the racer on the last node it passed, the first straight's.
  r.rm().ChangeLayer(gl::Engine::Current()->FindPath(car->name + "/Bare"), "IgnoreCollision");
  EXPECT_EQ(r.Layer(car, "Bare"), kDefault);  // nothing below it to move
  car->transform().SetPositionAndRotation({20, 0, 20}, glm::quat(1, 0, 0, 0));
  r.h.Frames(2);
  gl::RaceController::instance->RequestRespawn(car);
  ExpectNear(car->transform().position(), {0, 1, 20}, 1e-3f, "respawn key");
}

// Overturned, or driving backwards along the path while the race forces it, for 5 s: the racer
// is put back on the path; driving backwards without the switch is left alone.
TEST(Respawn, RacersOverturnedOrDrivingTheWrongWayFor5Seconds) {
  struct Case {
    const char* what;
    bool force, overturn, wrongWay, respawned;
  } cases[] = {
      {"overturned", false, true, false, true},
      {"wrong way, forced", true, false, true, true},
      {"wrong way, not forced", false, false, true, false},
  };
  for (const Case& c : cases) {
    Race r(gl::Json{{"forceWrongwayRespawn", c.force}});
    r.UntilStarted();
    gl::GameObject* car = r.player();
    if (c.overturn) car->transform().setEulerAngles({0, 90, 180});
    if (c.wrongWay) car->GetComponent<gl::Rigidbody>()->setVelocity({-2.5f, 0, 0});
    double at = gl::Time::timeAsDouble();
    r.Until(at + 4.8);
    EXPECT_GT(car->transform().position().y, -0.5f) << c.what;
    EXPECT_LT(car->transform().position().y, 0.5f) << c.what << ": not yet";
    r.Until(at + 5.2);
    bool up = car->transform().position().y > 0.5f;
    EXPECT_EQ(up, c.respawned) << c.what;
    if (c.respawned) {
      EXPECT_GT(car->transform().up().y, 0.99f) << c.what;
    }
  }
}

TEST(GhostCar, AppearsAtEachLapEndSeeThroughWithoutCollisionsAndReplaysTheLap) {
  Race r(gl::Json{{"_raceType", "TimeTrial"}});
  gl::GameObject* car = r.player();
  ASSERT_NE(car->GetComponent<gl::GhostRecorder>(), nullptr);
  car->AddComponent<PathFollower>();
  car->GetComponent<gl::Rigidbody>()->SetKinematic(true);
  r.rm().StartRace();  // the time trial's starter does this at the line
  // 160 m at 40 m/s: the first lap ends about 4 s after the car crosses the line, a quarter
  // of a second after the start.
  r.Until(3.5);
  EXPECT_FALSE(r.rm().activeGhostCar);
  r.Until(6.5);
  gl::GameObject* ghost = r.rm().activeGhostCar;
  ASSERT_NE(ghost, nullptr);
  EXPECT_EQ(ghost->name, "Ghost");
  EXPECT_EQ(ghost->tag, "Untagged");
  EXPECT_EQ(gl::GameObject::FindWithTag("Player"), car);
  EXPECT_TRUE(ghost->GetComponent<gl::RacerStats>()->finished);
  EXPECT_FALSE(ghost->GetComponent<gl::PlayerInput>()->enabled());
  EXPECT_TRUE(ghost->GetComponent<gl::Rigidbody>()->isKinematic);
  EXPECT_EQ(r.Layer(ghost, "Body"), IgnoreCollision());
  EXPECT_EQ(r.Layer(ghost, "Shell/Trim"), IgnoreCollision());
  EXPECT_EQ(r.Layer(car, "Body"), kDefault);
  for (const char* part : {"Shell", "Shell/Trim"}) {
    auto* mr = gl::Engine::Current()
                   ->FindPath("Ghost/" + std::string(part))
                   ->GetComponent<gl::MeshRenderer>();
    for (auto& m : mr->sharedMaterials()) {
      EXPECT_EQ(m->shaderName(), "Transparent/Diffuse") << part;
      EXPECT_FLOAT_EQ(m->color.a, 0.3f) << part;
    }
    auto* own = r.h.engine->FindPath(car->name + "/" + part)->GetComponent<gl::MeshRenderer>();
    for (auto& m : own->sharedMaterials()) {
      EXPECT_EQ(m->shaderName(), "Standard") << "the player's car keeps its looks";
      EXPECT_FLOAT_EQ(m->color.a, 1.f);
    }
  }
  EXPECT_TRUE(r.h.engine->FindPath("Ghost/Bare")
                  ->GetComponent<gl::MeshRenderer>()
                  ->sharedMaterials()
                  .empty());

  // The ghost drives the lap just recorded: it runs where the player ran one lap earlier.
  auto* stats = car->GetComponent<gl::RacerStats>();
  auto* path = r.h.engine->FindObjectOfType<gl::PathCircuit>();
  float ghostAt = path->DistanceOf(ghost->transform().position());
  EXPECT_NEAR(ghostAt, stats->distance, 1.5f);

  // The next lap end brings a new ghost; the old one is gone.
  gl::Ref<gl::GameObject> first = ghost;
  r.Until(10.5);
  EXPECT_NE(r.rm().activeGhostCar.get(), nullptr);
  EXPECT_FALSE(first);
  EXPECT_EQ(CountNamed("Ghost"), 1);
}

TEST(GhostCar, ChangeMaterialWithAndWithoutTheSceneGhostShaderAndMaterial) {
  struct Case {
    bool useGhostMaterial;
    const char* ghostMaterial;
    const char* ghostShader;
    const char* shader;  // expected on every slot
    float alpha;
  } cases[] = {
      {false, "", "", "Transparent/Diffuse", 0.3f},
      {false, "", "Unlit", "Unlit", 0.3f},
      {true, "materials/GhostLook", "", "Transparent/Diffuse", 128 / 255.f},
      {true, "materials/Missing", "", "Transparent/Diffuse", 0.3f},  // logged, see-through
  };
  for (const Case& c : cases) {
    Race r(gl::Json{{"useGhostMaterial", c.useGhostMaterial},
                    {"ghostMaterial", {{"asset", c.ghostMaterial}}},
                    {"ghostShader", c.ghostShader}});
    gl::GameObject* copy = r.h.engine->Instantiate(r.player());
    r.rm().ChangeMaterial(copy);
    for (const char* part : {"Shell", "Shell/Trim"}) {
      auto* mr = r.h.engine->FindPath(copy->name + "/" + part)->GetComponent<gl::MeshRenderer>();
      ASSERT_FALSE(mr->sharedMaterials().empty());
      for (auto& m : mr->sharedMaterials()) {
        EXPECT_EQ(m->shaderName(), c.shader) << c.ghostMaterial << c.ghostShader << part;
        EXPECT_NEAR(m->color.a, c.alpha, 1e-3f) << c.ghostMaterial << c.ghostShader << part;
      }
    }
    if (std::string(c.ghostMaterial) == "materials/Missing") {
      EXPECT_TRUE(r.log.Contains("ghostMaterial \"materials/Missing\" cannot be loaded"));
    }
  }
}

// The best lap is saved with its track; a relaunch starts from it, so a slower first lap still
// brings the saved lap's ghost, and a faster one replaces it.
TEST(GhostCar, SavedBestLapCountsAfterARelaunch) {
  std::string dir = EngineHarness::MakeTempDir();
  std::string file = dir + "/ghost-GhostTest.lap";
  auto run = [&](float speed) {
    Race r(gl::Json{{"_raceType", "TimeTrial"}}, dir);
    r.player()->AddComponent<PathFollower>()->speed = speed;
    r.player()->GetComponent<gl::Rigidbody>()->SetKinematic(true);
    r.rm().StartRace();
    while (!r.rm().activeGhostCar && gl::Time::timeAsDouble() < 20) r.h.Frames(1);
    EXPECT_TRUE(r.rm().activeGhostCar) << speed;
    return r.player()->GetComponent<gl::GhostRecorder>()->bestLapTime();
  };
  float first = run(40);
  EXPECT_NEAR(first, 4.0f, 0.3f);
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_FLOAT_EQ(run(20), first);  // slower: the ghost is the saved lap
  float faster = run(80);
  EXPECT_LT(faster, first);
  EXPECT_FLOAT_EQ(gl::GhostLap::Load(file, "GhostTest")->lapTime, faster);
}

TEST(Replay, AutoStartWithNothingRecordedDoesNothing) {
  Race r(gl::Json{{"enableReplay", false}});
  r.UntilStarted();
  r.rm().AutoStartReplay();
  EXPECT_EQ(r.rm()._raceState, gl::RaceState::Racing);
  EXPECT_FALSE(r.h.engine->FindPath("Rig/Cinematic")->activeSelf());
  EXPECT_EQ(r.h.engine->FindObjectOfType<gl::ReplayRecorder>()->replayState,
            gl::ReplayRecorder::ReplayState::Idle);
}
