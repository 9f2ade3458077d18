/*
 * Ties each of the kit's component classes to a text name in the type registry. One function does
 * all of it, and each name is spelled exactly like its class. The long include list is there
 * because the function names the classes as template arguments.
 */
#include "platform/racekit/RacekitTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/racekit/AiDriver.h"
#include "platform/racekit/BikeDrive.h"
#include "platform/racekit/CarDrive.h"
#include "platform/racekit/ChaseCamera.h"
#include "platform/racekit/CinematicCamera.h"
#include "platform/racekit/DriftScorer.h"
#include "platform/racekit/GhostRecorder.h"
#include "platform/racekit/GridSpawner.h"
#include "platform/racekit/Minimap.h"
#include "platform/racekit/MobileControls.h"
#include "platform/racekit/PathCircuit.h"
#include "platform/racekit/PlayerInput.h"
#include "platform/racekit/RaceAudio.h"
#include "platform/racekit/RaceCameraRig.h"
#include "platform/racekit/RaceCheckpoint.h"
#include "platform/racekit/RaceHud.h"
#include "platform/racekit/RacePrefsLoader.h"
#include "platform/racekit/RacerMarker.h"
#include "platform/racekit/RacerNameTag.h"
#include "platform/racekit/RacerStats.h"
#include "platform/racekit/ReplayRecorder.h"
#include "platform/racekit/Speedometer.h"
#include "platform/racekit/StandingsBoard.h"
#include "platform/racekit/TimeTrialStarter.h"

namespace gl {

// A new component of the kit needs both its header above and a line here. The class and its text
// are given separately, so renaming the class does not change the registered name.
void RegisterRacekitTypes() {
  // RacerStats adds this one itself when a racer without a driver finishes a race that continues
  // after the finish.
  TypeRegistry::Register<AiDriver>("AiDriver");
  TypeRegistry::Register<ChaseCamera>("ChaseCamera");
  TypeRegistry::Register<CinematicCamera>("CinematicCamera");
  TypeRegistry::Register<GhostRecorder>("GhostRecorder");
  TypeRegistry::Register<ReplayRecorder>("ReplayRecorder");
  TypeRegistry::Register<RaceAudio>("RaceAudio");
  TypeRegistry::Register<RaceCameraRig>("RaceCameraRig");
  TypeRegistry::Register<RaceHud>("RaceHud");
  TypeRegistry::Register<Minimap>("Minimap");
  TypeRegistry::Register<Speedometer>("Speedometer");
  TypeRegistry::Register<RacePrefsLoader>("RacePrefsLoader");
  TypeRegistry::Register<RacerMarker>("RacerMarker");
  TypeRegistry::Register<RacerNameTag>("RacerNameTag");
  TypeRegistry::Register<RacerStats>("RacerStats");
  TypeRegistry::Register<StandingsBoard>("StandingsBoard");
  // RacerStats looks for this type on the object whose trigger it enters and ignores other
  // triggers.
  TypeRegistry::Register<RaceCheckpoint>("RaceCheckpoint");
  TypeRegistry::Register<TimeTrialStarter>("TimeTrialStarter");
  TypeRegistry::Register<DriftScorer>("DriftScorer");
  TypeRegistry::Register<MobileControls>("MobileControls");
  TypeRegistry::Register<CarDrive>("CarDrive");
  TypeRegistry::Register<BikeDrive>("BikeDrive");
  // Racers measure their distance along this path; without one in the scene they count no laps.
  TypeRegistry::Register<PathCircuit>("PathCircuit");
  TypeRegistry::Register<PlayerInput>("PlayerInput");
  TypeRegistry::Register<GridSpawner>("GridSpawner");
}

}  // namespace gl
