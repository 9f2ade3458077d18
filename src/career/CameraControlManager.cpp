/*
 * Writes fixed framing values straight into the scene's chase camera, which is looked up afresh at
 * each call, so no pointer can go stale and a scene without one is left alone. The nitro preset's
 * height and view angle stay in force when another preset follows, as the others replace only the
 * distance.
 */
#include "career/CameraControlManager.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/racekit/CarDrive.h"
#include "platform/racekit/ChaseCamera.h"
#include "platform/render/Camera.h"

namespace {
gl::ChaseCamera* Chase() { return gl::Engine::Current()->FindObjectOfType<gl::ChaseCamera>(); }
void SetDistance(float distance) {
  if (auto* chase = Chase()) chase->distance = distance;
}
}  // namespace

void CameraControlManager::On_Nitro_Click() {
  if (auto* chase = Chase()) {
    chase->distance = 17;
    chase->height = 6;
    chase->lookAtHeight = -1.5f;
  }
  // Without this reference the framing above still applies and only the view angle is skipped.
  if (!Player_Camera) return;
  if (auto* cam = Player_Camera->GetComponent<gl::Camera>()) cam->fieldOfView = 70;
  // A chase camera on the same object hands its own angle to the camera every frame.
  if (auto* chase = Player_Camera->GetComponent<gl::ChaseCamera>()) chase->fieldOfView = 70;
}

void CameraControlManager::On_Brake_Click() { SetDistance(11); }
void CameraControlManager::On_Race_Click() { SetDistance(15); }
void CameraControlManager::On_Idle() { SetDistance(12); }

void CameraControlManager::StartNitro() {
  if (gl::CarDrive::instance) gl::CarDrive::instance->FireNitro();
}

void CameraControlManager::Reflect(gl::Reflector& r) {
  r.Field("Player_Camera", Player_Camera);
  r.Method("On_Nitro_Click", &CameraControlManager::On_Nitro_Click);
  r.Method("On_Brake_Click", &CameraControlManager::On_Brake_Click);
  r.Method("On_Race_Click", &CameraControlManager::On_Race_Click);
  r.Method("On_Idle", &CameraControlManager::On_Idle);
  r.Method("StartNitro", &CameraControlManager::StartNitro);
}
