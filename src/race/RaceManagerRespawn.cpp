// Putting racers back on the path, and the collision layers that let them through the others
// meanwhile.
#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racekit/PathCircuit.h"
#include "platform/racekit/PlayerInput.h"
#include "platform/racekit/RacerStats.h"
#include "race/RaceManager.h"

namespace {
// Every racer asks for a respawn with the same grace: this long without collisions.
constexpr float kIgnoreCollisionTime = 3.f;
// Further than this across the ground from its place on the path (m) a racer has left the
// track, not cut a corner or run wide; after kAwayTime seconds out there it is put back.
constexpr float kAwayDistance = 40.f;
constexpr float kAwayTime = 2.f;
// The player holding a pedal at under kStuckSpeed (m/s) for kStuckTime seconds is stuck
// (against a tree, on a rock); a player who just waits is left alone.
constexpr float kStuckSpeed = 1.f;
constexpr float kStuckTime = 4.f;
// Ground more than this (m) above a racer means it has fallen through.
constexpr float kBelowGround = 1.5f;
// This far (m) below its place on the path a racer has fallen off the map.
constexpr float kFallenDepth = 30.f;

void SetLayerBelow(gl::GameObject* obj, int layer) {
  for (auto& ch : obj->children()) {
    ch->layer = layer;
    SetLayerBelow(ch.get(), layer);
  }
}
}  // namespace

void RaceManager::ChangeLayer(gl::GameObject* racer, const std::string& LayerName) {
  if (!racer) return;
  int layer = gl::LayerMask::NameToLayer(LayerName);
  if (layer < 0) {
    gl::Log::Error("RaceManager: there is no collision layer named \"" + LayerName +
                   "\" (assets/layers.json); " + racer->name + " keeps its layers");
    return;
  }
  // The racer's own object keeps its layer: its colliders sit on the children.
  SetLayerBelow(racer, layer);
}

void RaceManager::RespawnRacer(gl::GameObject* racer, gl::GameObject* node,
                               float ignoreCollisionTime) {
  if (!raceStarted || !racer || !node) return;
  StartCoroutine(Respawn(racer, node, ignoreCollisionTime));
}

gl::Routine RaceManager::Respawn(gl::GameObject* racer, gl::GameObject* node,
                                 float ignoreCollisionTime) {
  gl::Ref<gl::GameObject> car = racer;
  if (!car || !node) co_return;
  if (auto* body = car->GetComponent<gl::Rigidbody>()) {
    body->setVelocity(glm::vec3(0));
    body->setAngularVelocity(glm::vec3(0));
  }
  car->transform().SetPositionAndRotation(node->transform().position() + glm::vec3(0, 1, 0),
                                          node->transform().rotation());
  ChangeLayer(car, "IgnoreCollision");
  int serial = ++nextRespawnSerial_;
  std::erase_if(respawnSerials_, [&](auto& e) { return !e.first || e.first.get() == car.get(); });
  respawnSerials_.emplace_back(car, serial);
  co_await gl::WaitForSeconds{ignoreCollisionTime};
  if (!car) co_return;
  // A later respawn of the same racer has its own wait; only the latest puts it back.
  for (auto& [who, latest] : respawnSerials_)
    if (who.get() == car.get() && latest != serial) co_return;
  ChangeLayer(car, "Default");
}

void RaceManager::PutBackOnPath(gl::RacerStats& racer) {
  auto* path = pathContainer ? pathContainer->GetComponent<gl::PathCircuit>() : nullptr;
  if (!path) path = gl::Engine::Current()->FindObjectOfType<gl::PathCircuit>();
  gl::GameObject* node = path ? path->NodeBefore(racer.distance) : nullptr;
  if (!node) {
    gl::Log::Warning("RaceManager: no path node to respawn " + racer.gameObject()->name + " at");
    return;
  }
  RespawnRacer(racer.gameObject(), node, kIgnoreCollisionTime);
}

void RaceManager::RequestRespawn(gl::GameObject* racer) {
  if (!racer) return;
  if (auto* stats = racer->GetComponent<gl::RacerStats>())
    PutBackOnPath(*stats);
  else
    gl::Log::Warning("RaceManager: " + racer->name + " asked for a respawn but is no racer");
}

void RaceManager::WatchStrays() {
  if (!raceStarted || _raceState != RaceState::Racing) return;
  auto* path = pathContainer ? pathContainer->GetComponent<gl::PathCircuit>() : nullptr;
  if (!path) return;
  float dt = gl::Time::deltaTime();
  if (dt <= 0) return;
  // The racers are gathered once a race: searching the scene each frame would walk every tree.
  if (strays_.empty())
    for (gl::RacerStats* racer : gl::Engine::Current()->FindObjectsOfType<gl::RacerStats>())
      strays_.push_back(Stray{racer});
  int terrainLayer = gl::LayerMask::NameToLayer("Terrain");
  int ground = terrainLayer < 0 ? gl::Physics::kDefaultRaycastLayers : 1 << terrainLayer;
  for (Stray& stray : strays_) {
    gl::RacerStats* racer = stray.racer.get();
    if (!racer || !racer->racing()) continue;
    glm::vec3 at = racer->transform().position();
    glm::vec3 onPath = path->PositionAt(racer->distance);
    // Leaving the track and getting stuck are the player's to recover from; computer drivers
    // find their own way back and ask when stuck. Away is from any part of the path, so a
    // car beside another stretch of the loop is on the track.
    bool player = racer->CompareTag("Player");
    bool away = false;
    // Near the car's own point on the path it cannot be away from all of it: the search of
    // the whole loop is only needed once that point is far.
    auto flat = [&](const glm::vec3& q) { return glm::length(glm::vec2(at.x - q.x, at.z - q.z)); };
    if (player && flat(onPath) > kAwayDistance)
      away = flat(path->PositionAt(path->DistanceOf(at))) > kAwayDistance;
    stray.away = away ? stray.away + dt : 0.f;

    auto* input = racer->gameObject()->GetComponent<gl::PlayerInput>();
    auto* body = racer->gameObject()->GetComponent<gl::Rigidbody>();
    bool slow = body && glm::length(body->velocity()) < kStuckSpeed;
    stray.stuck = player && input && input->pedalHeld() && slow ? stray.stuck + dt : 0.f;

    // Under the ground (a ray from high above finds ground over the racer), or fallen far
    // below the track where there is none. Only a racer lower than its place on the path can
    // have fallen through, so few racers and frames cast the ray.
    gl::RaycastHit hit;
    bool below = at.y < onPath.y - kFallenDepth ||
                 (at.y < onPath.y &&
                  gl::Physics::Raycast(at + glm::vec3(0, 500, 0), glm::vec3(0, -1, 0), &hit, 1000.f,
                                       ground) &&
                  hit.point.y > at.y + kBelowGround);

    if (below || stray.away >= kAwayTime || stray.stuck >= kStuckTime) {
      gl::Log::Info("RaceManager: " + racer->gameObject()->name + " is " +
                    (below                     ? "below the ground"
                     : stray.away >= kAwayTime ? "far off the track"
                                               : "stuck") +
                    "; back on the path");
      stray.away = stray.stuck = 0;
      RequestRespawn(racer->gameObject());
    }
  }
}
