/*
 * Binds the engine's component classes to the string names under which the type registry knows
 * them. One call to RegisterPlatformTypes first goes through the fixed list below and then runs
 * the extra functions that other modules queued with AddPlatformRegistrar. The queue is the only
 * state kept here, and it is not emptied by a run. Modules therefore have to queue their function
 * before the call that should include their types.
 */
#include "platform/core/PlatformTypes.h"

#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/racekit/AiDriver.h"
#include "platform/racekit/BikeDrive.h"
#include "platform/racekit/CarDrive.h"
#include "platform/racekit/ChaseCamera.h"
#include "platform/racekit/CinematicCamera.h"
#include "platform/racekit/DriftScorer.h"
#include "platform/racekit/GhostRecorder.h"
#include "platform/racekit/GridSpawner.h"
#include "platform/racekit/MobileControls.h"
#include "platform/serialize/TemplateInstance.h"
#include "platform/racekit/PathCircuit.h"
#include "platform/racekit/PlayerInput.h"
#include "platform/racekit/RaceAudio.h"
#include "platform/racekit/RaceCameraRig.h"
#include "platform/racekit/RaceCheckpoint.h"
#include "platform/racekit/RaceHud.h"
#include "platform/racekit/ReplayRecorder.h"
#include "platform/racekit/RacePrefsLoader.h"
#include "platform/racekit/RacerMarker.h"
#include "platform/racekit/RacerNameTag.h"
#include "platform/racekit/RacerStats.h"
#include "platform/racekit/StandingsBoard.h"
#include "platform/racekit/TimeTrialStarter.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/StaticBatch.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/services/AdService.h"
#include "platform/services/HouseAd.h"
#include "platform/services/LargeBanner.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ColumnLayout.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RowLayout.h"
#include "platform/ui/ScreenStates.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace gl {
namespace {
// The queue is a local static, built the first time it is asked for. This lets
// AddPlatformRegistrar be called from the initializer of a global in another source file, where
// the order of initialization is not fixed and a plain global vector might not exist yet.
std::vector<void (*)()>& Registrars() {
  static std::vector<void (*)()> r;
  return r;
}
}  // namespace

// Only stores the pointer; nothing is registered until the next RegisterPlatformTypes. The pointer
// must not be null, because it is called without a check. Duplicates are kept: adding A, A, B runs
// A twice and then B. A plain function pointer carries no state, so a lambda passed here cannot
// capture anything.
void AddPlatformRegistrar(void (*fn)()) { Registrars().push_back(fn); }

// No flag records that this has run, so a second call repeats the whole list and calls every
// queued function again. A queued function must therefore tolerate running more than once.
void RegisterPlatformTypes() {
  // The name is a separate literal, not derived from the class, so renaming a class in C++ leaves
  // its registered name as it was until the string is changed too. A new component needs both its
  // header included above and a line in this list.
  TypeRegistry::Register<RectTransform>("RectTransform");
  TypeRegistry::Register<Canvas>("Canvas");
  TypeRegistry::Register<Text>("Text");
  TypeRegistry::Register<Image>("Image");
  TypeRegistry::Register<Button>("Button");
  TypeRegistry::Register<Toggle>("Toggle");
  TypeRegistry::Register<Slider>("Slider");
  TypeRegistry::Register<Dropdown>("Dropdown");
  TypeRegistry::Register<InputField>("InputField");
  TypeRegistry::Register<RowLayout>("RowLayout");
  TypeRegistry::Register<ColumnLayout>("ColumnLayout");
  TypeRegistry::Register<GridLayout>("GridLayout");
  TypeRegistry::Register<ScreenStates>("ScreenStates");
  TypeRegistry::Register<Camera>("Camera");
  TypeRegistry::Register<AiDriver>("AiDriver");
  TypeRegistry::Register<ChaseCamera>("ChaseCamera");
  TypeRegistry::Register<CinematicCamera>("CinematicCamera");
  TypeRegistry::Register<GhostRecorder>("GhostRecorder");
  TypeRegistry::Register<ReplayRecorder>("ReplayRecorder");
  TypeRegistry::Register<RaceAudio>("RaceAudio");
  TypeRegistry::Register<RaceCameraRig>("RaceCameraRig");
  TypeRegistry::Register<RaceHud>("RaceHud");
  TypeRegistry::Register<RacePrefsLoader>("RacePrefsLoader");
  TypeRegistry::Register<RacerMarker>("RacerMarker");
  TypeRegistry::Register<RacerNameTag>("RacerNameTag");
  TypeRegistry::Register<RacerStats>("RacerStats");
  TypeRegistry::Register<StandingsBoard>("StandingsBoard");
  TypeRegistry::Register<RaceCheckpoint>("RaceCheckpoint");
  TypeRegistry::Register<TimeTrialStarter>("TimeTrialStarter");
  TypeRegistry::Register<DriftScorer>("DriftScorer");
  TypeRegistry::Register<MobileControls>("MobileControls");
  TypeRegistry::Register<AudioSource>("AudioSource");
  TypeRegistry::Register<AudioListener>("AudioListener");
  TypeRegistry::Register<MeshFilter>("MeshFilter");
  TypeRegistry::Register<MeshRenderer>("MeshRenderer");
  TypeRegistry::Register<StaticBatch>("StaticBatch");
  TypeRegistry::Register<Light>("Light");
  TypeRegistry::Register<RenderSettings>("RenderSettings");
  TypeRegistry::Register<Rigidbody>("Rigidbody");
  TypeRegistry::Register<BoxCollider>("BoxCollider");
  TypeRegistry::Register<SphereCollider>("SphereCollider");
  TypeRegistry::Register<CapsuleCollider>("CapsuleCollider");
  TypeRegistry::Register<MeshCollider>("MeshCollider");
  TypeRegistry::Register<TerrainCollider>("TerrainCollider");
  TypeRegistry::Register<ParticleEmitter>("ParticleEmitter");
  TypeRegistry::Register<VehicleController>("VehicleController");
  TypeRegistry::Register<CarDrive>("CarDrive");
  TypeRegistry::Register<BikeDrive>("BikeDrive");
  TypeRegistry::Register<PathCircuit>("PathCircuit");
  TypeRegistry::Register<PlayerInput>("PlayerInput");
  TypeRegistry::Register<GridSpawner>("GridSpawner");
  TypeRegistry::Register<TemplateInstance>("TemplateInstance");
  TypeRegistry::Register<AdService>("AdService");
  TypeRegistry::Register<HouseAd>("HouseAd");
  TypeRegistry::Register<LargeBanner>("LargeBanner");
  // Runs last, in the order added, so a queued function can count on the built-in types having
  // been registered already. It must not call AddPlatformRegistrar itself, since growing the
  // vector during this loop would invalidate the loop's iterators.
  for (auto fn : Registrars()) fn();
}

}  // namespace gl
