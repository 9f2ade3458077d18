/*
 * On Start walks the children of gridSlots and instantiates a vehicle template at the pose of each
 * slot that has one to load.
 */
#include "platform/racekit/GridSpawner.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace gl {

void GridSpawner::Start() {
  GameObject* slots = gridSlots.get();
  if (!slots) {
    Log::Error("GridSpawner on " + gameObject()->path() + ": gridSlots is not set; nothing spawned");
    return;
  }
  size_t next = 0;
  int index = 0;
  // Copied first, so objects added while spawning cannot upset the loop.
  std::vector<GameObject*> list;
  for (auto& ch : slots->children()) list.push_back(ch.get());
  for (GameObject* slot : list) {
    ++index;
    const TemplateRef* ref = nullptr;
    if (index == playerSlot) {
      ref = &playerVehicle;
    } else if (!vehicles.empty()) {
      // The player's slot uses up no opponent: with playerSlot 2 and vehicles A, B, four slots get
      // A, player, B, A.
      ref = &vehicles[next++ % vehicles.size()];
    }
    if (!ref || ref->empty()) continue;
    auto tmpl = ref->Load();
    if (!tmpl) {
      Log::Error("GridSpawner: the vehicle template " + ref->path + " could not be loaded");
      continue;
    }
    const Transform& t = slot->transform();
    Engine::Current()->InstantiateTemplate(*tmpl, ref->path, t.position(), t.rotation());
  }
}

void GridSpawner::Reflect(Reflector& r) {
  r.Field("gridSlots", gridSlots);
  r.Field("vehicles", vehicles);
  r.Field("playerVehicle", playerVehicle);
  r.Field("playerSlot", playerSlot);
}

}  // namespace gl
