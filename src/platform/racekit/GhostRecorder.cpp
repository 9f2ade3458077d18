/*
 * Runs in one of two modes, split by playing_. While recording, FixedUpdate feeds poses into lap_
 * from the race start, and LapLineCrossed compares the finished lap with best_, stores it if
 * faster and empties lap_ for the next. StartGhost switches to playback for good, after which
 * Update places the object from the lap at ghostTime_.
 */
#include "platform/racekit/GhostRecorder.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racekit/RaceController.h"

namespace gl {

std::string GhostRecorder::track() const { return Engine::Current()->activeScene().name; }

void GhostRecorder::Start() {
  if (!playing_) LoadSaved();
}

void GhostRecorder::LoadSaved() {
  if (loaded_ || !saveBestLap) return;
  // Set before loading, so a missing or damaged file is tried just once.
  loaded_ = true;
  if (auto saved = GhostLap::Load(GhostLap::FileFor(Application::dataPath(), track()), track())) {
    if (!best_ || saved->lapTime < best_->lapTime) best_ = saved;
    Log::Info("GhostRecorder: the saved best lap of " + track() + " is " +
              std::to_string(saved->lapTime) + " s");
  }
}

void GhostRecorder::FixedUpdate() {
  if (playing_) return;
  RaceController* race = RaceController::instance;
  if (!race || !race->raceHasStarted()) return;
  if (!recording_) {
    recording_ = true;
    lap_.Clear();
  }
  // The settings are taken only while the recording is empty, so one lap keeps one step time and
  // tolerance throughout.
  if (lap_.steps() == 0) {
    lap_.stepTime = Time::fixedDeltaTime();
    lap_.tolerance = std::max(tolerance, 0.001f);
    lap_.angleTolerance = std::max(angleTolerance, 0.05f);
  }
  lap_.Record(transform().position(), transform().rotation());
}

void GhostRecorder::LapLineCrossed(float lapTime) {
  if (playing_) return;
  // The saved lap must be in best_ before the comparison, or a slower lap could overwrite its
  // file.
  if (!loaded_) LoadSaved();
  if (lapTime > 0 && std::isfinite(lapTime) && lap_.size() >= 2 &&
      (!best_ || lapTime < best_->lapTime)) {
    lap_.Finish();
    // A new object is made each time, so a ghost still replaying the old best keeps its lap
    // unchanged.
    auto lap = std::make_shared<GhostLap>();
    lap->track = track();
    lap->lapTime = lapTime;
    lap->poses = lap_;
    lap->poses.ShrinkToFit();
    best_ = lap;
    if (saveBestLap) lap->Save(GhostLap::FileFor(Application::dataPath(), track()));
  }
  // Also reached with a negative time, which drops the poses driven before the line.
  lap_.Clear();
}

void GhostRecorder::StartGhost(std::shared_ptr<const GhostLap> lap) {
  if (!lap || lap->poses.empty()) {
    Log::Warning("GhostRecorder: no lap to replay on " + gameObject()->name);
    return;
  }
  ghostLap_ = std::move(lap);
  playing_ = true;
  recording_ = false;
  ghostTime_ = 0;
  // Only the recording moves the copy: no driver, no race bookkeeping, no physics of its own.
  for (auto& c : gameObject()->components())
    if (c.get() != this && !dynamic_cast<Rigidbody*>(c.get())) c->setEnabled(false);
  if (auto* body = gameObject()->GetComponent<Rigidbody>()) {
    body->SetKinematic(true);
    body->setVelocity(glm::vec3(0));
    body->setAngularVelocity(glm::vec3(0));
  }
  glm::vec3 p;
  glm::quat q;
  if (ghostLap_->poses.Sample(0, p, q)) transform().SetPositionAndRotation(p, q);
}

void GhostRecorder::Update() {
  if (!playing_ || !ghostLap_) return;
  ghostTime_ += Time::deltaTime();
  glm::vec3 p;
  glm::quat q;
  if (ghostLap_->poses.Sample(ghostTime_, p, q)) transform().SetPositionAndRotation(p, q);
}

void GhostRecorder::Reflect(Reflector& r) {
  r.Field("tolerance", tolerance);
  r.Field("angleTolerance", angleTolerance);
  r.Field("saveBestLap", saveBestLap);
}

}  // namespace gl
