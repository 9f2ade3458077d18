/*
 * Update starts the timed coroutines on the first frame after each enable, then applies the shake
 * and the sky turn. Both effects keep a rest value: OnEnable records the camera's position, and
 * TurnSky records a sky's rotation before first changing it, for OnDisable to put back.
 */
#include "shell/startup/CameraShake.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"

namespace {
constexpr const char* kSkyRotation = "_Rotation";
}

void CameraShake::Reflect(gl::Reflector& r) {
  r.Field("camTransform", camTransform);
  r.Field("FadeScreen", FadeScreen);
  r.Field("FadeScreen2", FadeScreen2);
  r.Field("Title", Title);
  r.Field("shakeDuration", shakeDuration);
  r.Field("shakeAmount", shakeAmount);
  r.Field("decreaseFactor", decreaseFactor);
  r.Field("skyboxRotate", skyboxRotate);
  r.Field("originalPos", originalPos);
}

void CameraShake::Awake() {
  if (!camTransform) camTransform = gl::Ref<gl::GameObject>(gameObject());
}

void CameraShake::OnEnable() {
  if (camTransform) originalPos = camTransform->transform().localPosition;
  timersStarted_ = false;
}

void CameraShake::OnDisable() {
  if (turnedSky_) turnedSky_->SetFloat(kSkyRotation, skyRestRotation_);
  turnedSky_.reset();
}

// The target is taken by value because the coroutine outlives the call; it is tested only after
// the wait, since the object may be gone by then.
gl::Routine CameraShake::After(float seconds, gl::Ref<gl::GameObject> target, bool show) {
  co_await gl::WaitForSeconds{seconds};
  if (target) target->SetActive(show);
}

void CameraShake::Update() {
  if (!timersStarted_) {
    timersStarted_ = true;
    StartCoroutine(After(3, FadeScreen, false));
    StartCoroutine(After(28, Title, true));
    StartCoroutine(After(30, FadeScreen2, true));
  }
  if (camTransform) {
    glm::vec3& local = camTransform->transform().localPosition;
    if (shakeDuration > 0) {
      // Offset from the rest position, not from the current one, so the shake cannot wander.
      local = originalPos + gl::Random::insideUnitSphere() * shakeAmount;
      shakeDuration -= gl::Time::deltaTime() * decreaseFactor;
    } else {
      shakeDuration = 0;
      local = originalPos;
    }
  }
  TurnSky();
}

void CameraShake::TurnSky() {
  std::shared_ptr<gl::Material> sky = gl::RenderSettings::skybox();
  if (!sky || !sky->HasProperty(kSkyRotation)) {
    if (!skyWarned_)
      gl::Log::Warning(
          sky ? "CameraShake: the sky material has no \"_Rotation\"; the sky stays still"
              : "CameraShake: the scene has no sky material; the sky stays still");
    skyWarned_ = true;
    return;
  }
  if (sky != turnedSky_) {
    // The old sky must be put back before skyRestRotation_ is overwritten with the new one's
    // value.
    if (turnedSky_) turnedSky_->SetFloat(kSkyRotation, skyRestRotation_);
    turnedSky_ = sky;
    skyRestRotation_ = sky->GetFloat(kSkyRotation);
  }
  // Set from total time, not added up: 2 degrees per second at 30 s gives 60.
  sky->SetFloat(kSkyRotation, gl::Time::time() * skyboxRotate);
}
