/*
 * Switches between the race's three camera objects by activating one and deactivating the others.
 * The public Activate methods, also registered by name for reflection, all go through Show.
 */
#include "platform/racekit/RaceCameraRig.h"

#include "platform/core/GameObject.h"

namespace gl {

void RaceCameraRig::Show(GameObject* which) {
  // Deactivate first, so the main camera never has two candidates within the call.
  for (GameObject* cam : {startingGridCamera.get(), playerCamera.get(), cinematicCamera.get()})
    if (cam && cam != which) cam->SetActive(false);
  // The loop skips `which`, so a view that is already active is not switched off and on again. A
  // null one leaves all three off.
  if (which) which->SetActive(true);
}

void RaceCameraRig::ActivateStartingGridCamera() { Show(startingGridCamera); }
void RaceCameraRig::ActivatePlayerCamera() { Show(playerCamera); }
void RaceCameraRig::ActivateCinematicCamera() { Show(cinematicCamera); }

void RaceCameraRig::Reflect(Reflector& r) {
  r.Field("startingGridCamera", startingGridCamera);
  r.Field("playerCamera", playerCamera);
  r.Field("cinematicCamera", cinematicCamera);
  r.Method("ActivateStartingGridCamera", &RaceCameraRig::ActivateStartingGridCamera);
  r.Method("ActivatePlayerCamera", &RaceCameraRig::ActivatePlayerCamera);
  r.Method("ActivateCinematicCamera", &RaceCameraRig::ActivateCinematicCamera);
}

}  // namespace gl
