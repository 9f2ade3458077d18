// Putting racers back on the path, and the collision layers that let them through the others
// meanwhile.
#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racekit/PathCircuit.h"
#include "race/RaceManager.h"

namespace {
// Every racer asks for a respawn with the same grace: this long without collisions.
constexpr float kIgnoreCollisionTime = 3.f;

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

void RaceManager::RequestRespawn(gl::RacerStats& racer) {
  auto* path = pathContainer ? pathContainer->GetComponent<gl::PathCircuit>() : nullptr;
  if (!path) path = gl::Engine::Current()->FindObjectOfType<gl::PathCircuit>();
  gl::GameObject* node = path ? path->NodeBefore(racer.distance) : nullptr;
  if (!node) {
    gl::Log::Warning("RaceManager: no path node to respawn " + racer.gameObject()->name + " at");
    return;
  }
  RespawnRacer(racer.gameObject(), node, kIgnoreCollisionTime);
}

void RaceManager::RequestRespawnOf(gl::GameObject* racer) {
  if (!racer) return;
  if (auto* stats = racer->GetComponent<gl::RacerStats>())
    RequestRespawn(*stats);
  else
    gl::Log::Warning("RaceManager: " + racer->name + " asked for a respawn but is no racer");
}
