#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace gl {

// Fills a test track's grid: one vehicle template per slot (the children of gridSlots, in
// order), the player's on playerSlot (counted from 1; 0 for none), opponents taken in turn
// from vehicles. Race scenes spawn through their race controller instead.
class GridSpawner : public Component {
 public:
  Ref<GameObject> gridSlots;
  std::vector<TemplateRef> vehicles;
  TemplateRef playerVehicle;
  int playerSlot = 0;

  void Start() override;
  void Reflect(Reflector& r) override;
};

}  // namespace gl
