#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>

#include "ContentManifest.h"
#include "platform/core/Json.h"
#include "platform/core/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/racekit/PathCircuit.h"
#include "platform/racekit/RaceCameraRig.h"
#include "platform/racekit/RaceCheckpoint.h"
#include "platform/racekit/RacerMarker.h"
#include "platform/racekit/RacerStats.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/StaticBatch.h"
#include "platform/serialize/TemplateInstance.h"
#include "platform/ui/Image.h"
#include "support/EngineHarness.h"

// Every race scene wears its own scenery: nothing of it (trees, rocks, fences, the arch's posts)
// reaches onto the road its drivers follow, the road lies on the ground the wheels touch, and
// the scenery is drawn as a few batched meshes.
class RaceScenery : public ::testing::TestWithParam<const char*> {};

// Metres from the path's centre line kept clear of trees, rocks and fences: a car running 15 m
// wide of the road is slowed by the ground, not stopped by the scenery, and the race's gates
// reach across all of it.
constexpr float kClearGround = 16.f;

TEST_P(RaceScenery, NothingStandsOnTheRoad) {
  EngineHarness h;
  ASSERT_TRUE(h.engine->LoadFirstScene(GetParam()));
  h.Frames(2);
  gl::Engine& e = *h.engine;
  gl::GameObject* scenery = e.FindPath("Scenery");
  ASSERT_NE(scenery, nullptr);
  gl::GameObject* look = scenery->GetComponent<gl::TemplateInstance>()->instance();
  ASSERT_NE(look, nullptr);
  auto* path = e.FindPath("Path")->GetComponent<gl::PathCircuit>();
  auto* ground = e.FindPath("Terrain")->GetComponent<gl::TerrainCollider>();
  gl::Transform* roadT = look->transform().Find("Road");
  ASSERT_NE(roadT, nullptr);
  auto* roadF = roadT->gameObject()->GetComponent<gl::MeshFilter>();
  const float half = roadF->width / 2;

  // The road's edges lie just above the collider wherever the ribbon runs.
  auto road = roadF->sharedMesh();
  ASSERT_NE(road, nullptr);
  for (size_t i = 0; i < road->vertices.size(); i += 7) {
    glm::vec3 w = roadT->TransformPoint(road->vertices[i].position);
    EXPECT_NEAR(w.y, ground->SampleHeight(w) + roadF->groundOffset, 0.02f) << i;
  }

  int checked = 0;
  // The start gantry, the checkpoint gates and the verge's plants may stand nearer than the
  // clear ground (the gantry's and gates' towers at its far side, tufts of grass on the verge),
  // but never on the road; what spans the road does so overhead, out of any car's reach.
  const std::set<std::string> mayBeNear = {"StartArch", "Gates", "Plants"};
  for (const char* group :
       {"Trees", "Rocks", "Fences", "StartArch", "Gates", "Trackside", "Plants"}) {
    const bool clear = !mayBeNear.count(group);
    gl::Transform* g = look->transform().Find(group);
    ASSERT_NE(g, nullptr) << group;
    for (gl::MeshRenderer* r : g->gameObject()->GetComponentsInChildren<gl::MeshRenderer>()) {
      auto mesh = r->gameObject()->GetComponent<gl::MeshFilter>()->sharedMesh();
      ASSERT_NE(mesh, nullptr) << r->gameObject()->path() << " draws nothing";
      for (const gl::Vertex& v : mesh->vertices) {
        glm::vec3 w = r->transform().TransformPoint(v.position);
        if (w.y > ground->SampleHeight(w) + 4.f) continue;  // overhead, over any car's roof
        glm::vec3 onPath = path->PositionAt(path->DistanceOf(w));
        float across = glm::length(glm::vec2(w.x - onPath.x, w.z - onPath.z));
        ASSERT_GT(across, half) << r->gameObject()->path() << " reaches onto the road";
        if (clear) {
          ASSERT_GT(across, kClearGround)
              << r->gameObject()->path() << " stands on the clear ground";
        }
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 1000);
  int gates = 0;
  for (gl::RaceCheckpoint* gate : e.FindObjectsOfType<gl::RaceCheckpoint>()) {
    auto* box = gate->gameObject()->GetComponent<gl::BoxCollider>();
    ASSERT_NE(box, nullptr) << gate->gameObject()->path();
    EXPECT_GE(box->size.x, 2 * kClearGround) << gate->gameObject()->path() << " leaves a gap";
    ++gates;
  }
  EXPECT_GE(gates, 6);  // four checkpoints and two speed traps

  auto* batch = scenery->GetComponent<gl::StaticBatch>();
  ASSERT_NE(batch, nullptr);
  EXPECT_GT(batch->merged(), 100);
  EXPECT_LT(batch->batches(), batch->merged() / 2);
  // The batches come in the order their materials are first met among the merged renderers,
  // whatever the materials' addresses, so dumps and the cells' shadows match run to run.
  std::vector<std::string> met, built;
  for (gl::MeshRenderer* r : look->GetComponentsInChildren<gl::MeshRenderer>(true)) {
    if (r->enabled() || r->sharedMaterials().size() != 1) continue;
    std::string name = "batch " + r->sharedMaterials()[0]->name;
    if (std::find(met.begin(), met.end(), name) == met.end()) met.push_back(name);
  }
  for (auto& child : scenery->children())
    if (child->name.rfind("batch ", 0) == 0 && child->name != "batch shadow" &&
        (built.empty() || built.back() != child->name))
      built.push_back(child->name);
  EXPECT_EQ(built, met);
}

// The road is its own surface: wheel rays hit it along the whole drawn ribbon and hit the open
// ground a few metres beyond either edge (never the floor under the terrain), and the ground
// off the road is bumpy where the road is smooth.
TEST_P(RaceScenery, WheelsFeelTheRoadOnlyOnTheRoad) {
  EngineHarness h;
  ASSERT_TRUE(h.engine->LoadFirstScene(GetParam()));
  h.Frames(2);
  gl::Engine& e = *h.engine;
  auto* path = e.FindPath("Path")->GetComponent<gl::PathCircuit>();
  auto* ground = e.FindPath("Terrain")->GetComponent<gl::TerrainCollider>();
  ASSERT_GT(ground->roadWidth, 0.f);
  EXPECT_NE(ground->roadSurface, ground->surface);
  const float half = ground->roadWidth / 2;
  int onRoad = 0, offRoad = 0;
  for (float d = 0; d < path->totalLength(); d += 5.f) {
    glm::vec3 p = path->PositionAt(d), f = path->DirectionAt(d);
    glm::vec3 right = glm::normalize(glm::vec3(f.z, 0, -f.x));
    for (float across : {0.f, -(half - 0.5f), half - 0.5f, -(half + 3), half + 3}) {
      glm::vec3 at = p + right * across;
      bool road = std::abs(across) < half;
      // Beside one bend may lie another stretch of the same road.
      if (!road && glm::length(glm::vec2(at.x, at.z) - [&] {
                     glm::vec3 q = path->PositionAt(path->DistanceOf(at));
                     return glm::vec2(q.x, q.z);
                   }()) < half + 1)
        continue;
      gl::RaycastHit hit;
      ASSERT_TRUE(gl::Physics::Raycast(at + glm::vec3(0, 5, 0), glm::vec3(0, -1, 0), &hit, 20.f,
                                       1 << ground->gameObject()->layer));
      EXPECT_EQ(hit.collider, ground) << d << " m, " << across << " m across";
      EXPECT_EQ(hit.surface, road ? ground->roadSurface : ground->surface)
          << d << " m, " << across << " m across, on " << hit.collider->gameObject()->path();
      ++(road ? onRoad : offRoad);
    }
  }
  EXPECT_GT(offRoad, onRoad / 3);

  // The road runs smooth and the ground beside it is bumpy: how much the height bends from one
  // 2 m step to the next, along the centre line and along a line 12 m out.
  auto roughness = [&](float across) {
    float sum = 0;
    int n = 0;
    for (float d = 0; d + 4 < path->totalLength(); d += 2.f) {
      glm::vec3 h[3];
      for (int k = 0; k < 3; ++k) {
        glm::vec3 f = path->DirectionAt(d);
        h[k] = path->PositionAt(d + 2.f * k) + glm::normalize(glm::vec3(f.z, 0, -f.x)) * across;
        h[k].y = ground->SampleHeight(h[k]);
      }
      sum += std::abs(h[0].y - 2 * h[1].y + h[2].y);
      ++n;
    }
    return sum / float(n);
  };
  // (in metres; a hill bends both alike, bumps add about two centimetres off the road).
  EXPECT_GT(roughness(half + 12), roughness(0) + 0.01f);
}

// Trees, rocks, fences, the arch's posts and the edge wall are solid after batching, on a layer
// that respawning and knocked-out racers (IgnoreCollision) still hit and only ghosts pass: a
// wall runs round the whole map, and a racer's body thrown at
// a tree trunk on IgnoreCollision stops at it while a ghost's goes through.
TEST_P(RaceScenery, SceneryAndTheEdgeAreSolid) {
  EngineHarness h;
  ASSERT_TRUE(h.engine->LoadFirstScene(GetParam()));
  h.Frames(2);
  gl::Engine& e = *h.engine;
  const int scenery = gl::LayerMask::NameToLayer("Scenery");
  const int respawning = gl::LayerMask::NameToLayer("IgnoreCollision");
  const int ghost = gl::LayerMask::NameToLayer("Ghost");
  ASSERT_GE(scenery, 0);
  EXPECT_FALSE(gl::Physics::GetIgnoreLayerCollision(respawning, scenery));
  EXPECT_FALSE(
      gl::Physics::GetIgnoreLayerCollision(gl::LayerMask::NameToLayer("Default"), scenery));
  EXPECT_TRUE(gl::Physics::GetIgnoreLayerCollision(ghost, scenery));

  // Every prop of these groups is held by colliders of its own (a tree by its trunk, the
  // gantry by its towers' boxes), on the Scenery layer and fixed in place.
  gl::GameObject* look = e.FindPath("Scenery")->GetComponent<gl::TemplateInstance>()->instance();
  for (const char* group : {"Trees", "Rocks", "Fences", "StartArch", "Edge", "Gates"}) {
    gl::GameObject* g = look->transform().Find(group)->gameObject();
    std::vector<gl::GameObject*> props;
    if (std::string(group) == "StartArch") {
      props.push_back(g);
    } else {
      for (int i = 0; i < g->transform().childCount(); ++i)
        props.push_back(g->transform().GetChild(i)->gameObject());
    }
    int solid = 0;
    for (gl::GameObject* prop : props) {
      EXPECT_FALSE(prop->GetComponentsInChildren<gl::MeshRenderer>().empty()) << prop->path();
      auto colliders = prop->GetComponentsInChildren<gl::Collider>();
      ASSERT_FALSE(colliders.empty()) << prop->path() << " is drawn but not solid";
      for (gl::Collider* c : colliders) {
        EXPECT_EQ(c->gameObject()->layer, scenery) << c->gameObject()->path();
        EXPECT_TRUE(c->fixedInPlace)
            << c->gameObject()->path() << " is checked for moves every step";
      }
      ++solid;
    }
    EXPECT_GT(solid, 0) << group;
  }

  // Round the whole terrain, a car's height over the ground and ten metres in from its border,
  // the way out is walled.
  auto* ground = e.FindPath("Terrain")->GetComponent<gl::TerrainCollider>();
  const int mask = gl::Physics::CollisionMask(respawning);
  glm::vec3 lo = ground->transform().position(), hi = lo + ground->size;
  const float in = 10;
  struct Side {
    glm::vec3 from, to, out;
  } sides[] = {{{lo.x + in, 0, lo.z + in}, {hi.x - in, 0, lo.z + in}, {0, 0, -1}},
               {{hi.x - in, 0, lo.z + in}, {hi.x - in, 0, hi.z - in}, {1, 0, 0}},
               {{hi.x - in, 0, hi.z - in}, {lo.x + in, 0, hi.z - in}, {0, 0, 1}},
               {{lo.x + in, 0, hi.z - in}, {lo.x + in, 0, lo.z + in}, {-1, 0, 0}}};
  for (const Side& side : sides)
    for (float t = 0; t <= 1.f; t += 0.02f) {
      glm::vec3 p = side.from + (side.to - side.from) * t;
      p.y = ground->SampleHeight(p) + 0.8f;
      gl::RaycastHit hit;
      ASSERT_TRUE(gl::Physics::Raycast(p, side.out, &hit, 12.f, mask))
          << p.x << "," << p.z << " leads off the map";
      EXPECT_EQ(hit.collider->gameObject()->layer, scenery) << hit.collider->gameObject()->path();
    }

  gl::Transform* trunk = look->transform().Find("Trees")->Find("Tree0")->Find("Trunk");
  ASSERT_NE(trunk, nullptr);
  glm::vec3 at = trunk->position();
  std::vector<gl::GameObject*> bodies;
  for (int layer : {respawning, ghost}) {
    gl::GameObject* body = e.CreateGameObject("Thrown" + std::to_string(layer));
    body->transform().setPosition(at + glm::vec3(-8, 0.3f, 0));
    auto* rb = body->AddComponent<gl::Rigidbody>();
    rb->mass = 1200;
    rb->useGravity = false;
    gl::GameObject* shape = e.CreateGameObject("Body", body);
    shape->layer = layer;
    shape->AddComponent<gl::BoxCollider>()->size = glm::vec3(1.8f, 0.7f, 1.8f);
    h.Frames(1);
    rb->setVelocity(glm::vec3(20, 0, 0));
    bodies.push_back(body);
  }
  h.Frames(60);
  EXPECT_LT(bodies[0]->transform().position().x, at.x) << "went through the tree";
  EXPECT_GT(bodies[1]->transform().position().x, at.x + 5) << "a ghost is stopped by a tree";
}

// Every track is dressed: three kinds of tree, plants on the verges, a crowd by the start, a
// gate over each checkpoint but the start's, relief that keeps well off the racing line and a
// backdrop beyond the map on the horizon, inside the fog's reach so it shows through the haze.
TEST_P(RaceScenery, EveryTrackIsDressed) {
  EngineHarness h;
  ASSERT_TRUE(h.engine->LoadFirstScene(GetParam()));
  h.Frames(2);
  gl::Engine& e = *h.engine;
  gl::GameObject* look = e.FindPath("Scenery")->GetComponent<gl::TemplateInstance>()->instance();
  auto* path = e.FindPath("Path")->GetComponent<gl::PathCircuit>();
  auto* ground = e.FindPath("Terrain")->GetComponent<gl::TerrainCollider>();
  auto group = [&](const char* name) {
    gl::Transform* g = look->transform().Find(name);
    EXPECT_NE(g, nullptr) << name;
    return g ? g->gameObject()->GetComponentsInChildren<gl::MeshRenderer>()
             : std::vector<gl::MeshRenderer*>{};
  };
  // The modelled part a renderer draws ("Broadleaf" of "Broadleaf.Leaves").
  auto kind = [](gl::MeshRenderer* r) {
    const std::string& part = r->gameObject()->GetComponent<gl::MeshFilter>()->part;
    return part.substr(0, part.find('.'));
  };
  std::set<std::string> trees, trackside;
  for (gl::MeshRenderer* r : group("Trees")) trees.insert(kind(r));
  for (gl::MeshRenderer* r : group("Trackside")) trackside.insert(kind(r));
  EXPECT_GE(trees.size(), 3u);
  EXPECT_GT(group("Plants").size(), 50u);
  EXPECT_TRUE(trackside.count("Crowd"));
  EXPECT_TRUE(trackside.count("TyreWall") || trackside.count("HayBales"));
  EXPECT_FALSE(group("StartArch").empty());

  int checkpoints = 0;
  for (gl::RaceCheckpoint* c : e.FindObjectsOfType<gl::RaceCheckpoint>())
    checkpoints += c->kind == gl::RaceCheckpoint::Kind::Checkpoint;
  gl::Transform* gates = look->transform().Find("Gates");
  ASSERT_NE(gates, nullptr);
  EXPECT_GE(gates->childCount(), checkpoints - 1);
  EXPECT_GT(gates->childCount(), 0);

  auto across = [&](glm::vec3 w) {
    glm::vec3 on = path->PositionAt(path->DistanceOf(w));
    return glm::length(glm::vec2(w.x - on.x, w.z - on.z));
  };
  glm::vec3 lo = ground->transform().position(), hi = lo + ground->size;
  auto outsideMap = [&](glm::vec3 w) {
    return w.x < lo.x || w.x > hi.x || w.z < lo.z || w.z > hi.z;
  };
  int relief = 0;
  for (gl::MeshRenderer* r : group("Relief")) {
    auto mesh = r->gameObject()->GetComponent<gl::MeshFilter>()->sharedMesh();
    ASSERT_NE(mesh, nullptr) << r->gameObject()->path();
    const bool solid = r->gameObject()->GetComponent<gl::Collider>() != nullptr;
    for (const gl::Vertex& v : mesh->vertices) {
      glm::vec3 w = r->transform().TransformPoint(v.position);
      ASSERT_GT(across(w), 30.f) << r->gameObject()->path() << " is near the racing line";
      // What stands inside the map is solid; a car cannot reach what stands beyond its wall.
      if (!solid) {
        ASSERT_GT(glm::max(glm::max(lo.x - w.x, w.x - hi.x), glm::max(lo.z - w.z, w.z - hi.z)),
                  -6.f)
            << r->gameObject()->path() << " stands inside the map's wall";
      }
      ++relief;
    }
  }
  EXPECT_GT(relief, 0);

  std::set<std::string> rings;
  float nearest = 1e9f;
  for (gl::MeshRenderer* r : group("Backdrop")) {
    rings.insert(kind(r));
    auto mesh = r->gameObject()->GetComponent<gl::MeshFilter>()->sharedMesh();
    ASSERT_NE(mesh, nullptr) << r->gameObject()->path();
    EXPECT_FALSE(r->castShadows) << r->gameObject()->path();
    for (const gl::Vertex& v : mesh->vertices) {
      glm::vec3 w = r->transform().TransformPoint(v.position);
      ASSERT_TRUE(outsideMap(w)) << r->gameObject()->path() << " stands on the map";
      nearest = std::min(nearest,
                         glm::length(glm::vec2(w.x - (lo.x + hi.x) / 2, w.z - (lo.z + hi.z) / 2)));
    }
  }
  EXPECT_TRUE(rings.count("Mountains"));
  EXPECT_GE(rings.size(), 2u);
  auto* sky = look->transform().Find("Sky")->gameObject()->GetComponent<gl::RenderSettings>();
  ASSERT_NE(sky, nullptr);
  // Seen from the middle of the map the nearest ring is less than fully fogged.
  EXPECT_LT(nearest, sky->fogEndDistance);
}

// A scenery's repeated props (trees, rocks, fences, the edge wall, the marker wands) are written
// once, as a template of each kind, and placed: the layout file holds instances that carry only
// where a prop stands and how big its parts are, and placed they are whole props again.
TEST_P(RaceScenery, RepeatedPropsArePlacedFromTemplates) {
  EngineHarness h;
  ASSERT_TRUE(h.engine->LoadFirstScene(GetParam()));
  h.Frames(2);
  auto* holder = h.engine->FindPath("Scenery")->GetComponent<gl::TemplateInstance>();
  ASSERT_NE(holder->instance(), nullptr);
  std::ifstream in(std::string(GRITLINE_ASSET_DIR) + "/" + holder->templateRef.path + ".json");
  gl::Json layout = gl::Json::parse(in, nullptr, false);
  ASSERT_FALSE(layout.is_discarded()) << holder->templateRef.path;
  int groups = 0;
  for (const gl::Json& group : layout["children"]) {
    std::string name = group["name"];
    if (name != "Trees" && name != "Rocks" && name != "Fences" && name != "Edge" &&
        name != "Markers")
      continue;
    ++groups;
    gl::Transform* placed = holder->instance()->transform().Find(name);
    ASSERT_NE(placed, nullptr) << name;
    ASSERT_EQ(placed->childCount(), int(group["children"].size())) << name;
    for (size_t i = 0; i < group["children"].size(); ++i) {
      const gl::Json& prop = group["children"][i];
      SCOPED_TRACE(prop.value("name", "?"));
      EXPECT_TRUE(prop.contains("template") && !prop.contains("components") &&
                  !prop.contains("children"));
      gl::GameObject* made = placed->GetChild(int(i))->gameObject();
      EXPECT_EQ(made->name, prop.value("name", ""));
      EXPECT_FALSE(made->GetComponentsInChildren<gl::MeshFilter>().empty());
    }
  }
  EXPECT_EQ(groups, 5);
}

// The player's car stands out: no opponent wears a paint of any car the player can drive, and
// the player's marker is drawn, plainly from a view that stands back from the car.
TEST_P(RaceScenery, ThePlayersCarStandsOut) {
  EngineHarness h;
  ASSERT_TRUE(h.engine->LoadFirstScene(GetParam()));
  h.Frames(2);
  gl::Engine& e = *h.engine;
  auto paints = [](gl::GameObject* root) {
    std::set<std::string> out;
    for (auto* r : root->GetComponentsInChildren<gl::MeshRenderer>(true))
      for (auto& m : r->sharedMaterials())
        if (m && m->name.find("Paint") != std::string::npos) out.insert(m->name);
    return out;
  };
  // Every car a player can own, not only the one of this race.
  std::set<std::string> playerPaints;
  for (const gl::Json& record : content::Records("cars")) {
    std::string car = record.value("template", "");
    auto tmpl = gl::TemplateRef{"resources/vehicles/" + car}.Load();
    ASSERT_NE(tmpl, nullptr) << car;
    gl::GameObject* g =
        e.InstantiateTemplate(*tmpl, car, glm::vec3(0, -100, 0), glm::quat(1, 0, 0, 0));
    auto p = paints(g);
    EXPECT_FALSE(p.empty()) << car;
    playerPaints.insert(p.begin(), p.end());
    e.Destroy(g);
  }
  int opponents = 0;
  for (auto* racer : e.FindObjectsOfType<gl::RacerStats>()) {
    if (racer->CompareTag("Player")) continue;
    ++opponents;
    for (const std::string& p : paints(racer->gameObject()))
      EXPECT_FALSE(playerPaints.count(p)) << racer->gameObject()->name << " wears " << p;
  }
  if (GetParam() != content::TrackWithRaceType("Drift")) {  // a drift is run alone
    EXPECT_GT(opponents, 0);
  }
  // The marker is gone in the chase view right behind the car, where it would float over the
  // road ahead; the trackside view of the replay stands well away and shows it.
  auto* rig = e.FindObjectOfType<gl::RaceCameraRig>();
  rig->ActivatePlayerCamera();
  h.Frames(1);
  for (auto* m : e.FindObjectsOfType<gl::RacerMarker>())
    if (m->racer && m->racer->CompareTag("Player")) {
      EXPECT_EQ(m->opacity(), 0.f);
    }
  rig->ActivateCinematicCamera();
  h.Frames(1);
  bool markerDrawn = false;
  for (auto* m : e.FindObjectsOfType<gl::RacerMarker>())
    if (m->racer && m->racer->CompareTag("Player"))
      for (auto* img : m->gameObject()->GetComponentsInChildren<gl::Image>())
        markerDrawn = markerDrawn ||
                      (img->isActiveAndEnabled() && !img->sprite.empty() && m->opacity() > 0.5f);
  EXPECT_TRUE(markerDrawn);
}

INSTANTIATE_TEST_SUITE_P(Scenes, RaceScenery, ::testing::ValuesIn(content::TrackSceneNames()));
