#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instance.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"

// Shows the character of the career vehicle chosen in the career garage (save_data's
// CurrentPlayer) when its scene starts.
class PlayerPositionSet : public gl::Component {
 public:
  static inline const gl::Instance<PlayerPositionSet> instance;
  // The characters 0, 1 and 2.
  std::vector<gl::Ref<gl::GameObject>> chr;

  void OffAllPlayers();
  void German_Shepherd();
  void Dobermann();
  void SheepDog();

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Reflect(gl::Reflector& r) override {
    r.Field("chr", chr);
    r.Method("OffAllPlayers", &PlayerPositionSet::OffAllPlayers);
    r.Method("German_Shepherd", &PlayerPositionSet::German_Shepherd);
    r.Method("Dobermann", &PlayerPositionSet::Dobermann);
    r.Method("SheepDog", &PlayerPositionSet::SheepDog);
  }

 private:
  void Show(int i);
};
