/*
 * Enters the career's component classes in the platform's type registry, one template call per
 * class, so that the registry holds each type under a text name.
 */
#include "career/CareerTypes.h"

#include "career/CameraControlManager.h"
#include "career/CarSelection.h"
#include "career/FireCollider.h"
#include "career/GameManager.h"
#include "career/GateGuide.h"
#include "career/LevelGate.h"
#include "career/LevelManager.h"
#include "career/Level_Complete_Collider.h"
#include "career/ModeSelection.h"
#include "career/PlayerPositionSet.h"
#include "career/TextAnim.h"
#include "career/myCarRigid.h"
#include "career/pathmovement.h"
#include "platform/core/TypeRegistry.h"

void RegisterCareerTypes() {
  // Each string matches its class name letter for letter, odd case included (pathmovement,
  // myCarRigid). It is a literal, so renaming a class leaves the registered name as it was; change
  // both together with whatever uses that name.
  gl::TypeRegistry::Register<ModeSelection>("ModeSelection");
  gl::TypeRegistry::Register<LevelManager>("LevelManager");
  gl::TypeRegistry::Register<CarSelection>("CarSelection");
  gl::TypeRegistry::Register<PlayerPositionSet>("PlayerPositionSet");
  gl::TypeRegistry::Register<GameManager>("GameManager");
  gl::TypeRegistry::Register<Level_Complete_Collider>("Level_Complete_Collider");
  gl::TypeRegistry::Register<FireCollider>("FireCollider");
  gl::TypeRegistry::Register<pathmovement>("pathmovement");
  gl::TypeRegistry::Register<myCarRigid>("myCarRigid");
  gl::TypeRegistry::Register<TextAnim>("TextAnim");
  gl::TypeRegistry::Register<LevelGate>("LevelGate");
  gl::TypeRegistry::Register<GateGuide>("GateGuide");
  gl::TypeRegistry::Register<CameraControlManager>("CameraControlManager");
}
