/*
 * Records one pose per racer per physics step and plays the tracks back on the same cars.
 * StartRecording opens the tracks, FixedUpdate fills and trims them, and BeginPlayback closes them
 * and saves each car's state in held_, which matches tracks_ index for index. Update acts on
 * replayState: Idle ends playback and restores the cars, while Playing and Paused begin it if
 * needed and pose the cars at replayTime. OpenReplay and ExitReplay wrap this with the camera and
 * the race state.
 */
#include "platform/racekit/ReplayRecorder.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racekit/RaceCameraRig.h"
#include "platform/racekit/RaceController.h"
#include "platform/racekit/RacerStats.h"
#include "platform/ui/Text.h"

namespace gl {

void ReplayRecorder::StartRecording(const std::vector<RacerStats*>& racers) {
  // Has to come before the tracks are cleared, since EndPlayback pairs them with held_ to put the
  // cars back.
  if (playbackActive_) EndPlayback();
  replayState = ReplayState::Idle;
  tracks_.clear();
  for (RacerStats* r : racers) {
    // Null racers get no track, so PoseAt's index counts the tracks and can differ from the
    // position in this list.
    if (!r) continue;
    Track t;
    t.racer = r->gameObject();
    t.poses.stepTime = Time::fixedDeltaTime();
    // Floors keep a zero or negative tolerance from reaching the pose track.
    t.poses.tolerance = std::max(tolerance, 0.001f);
    t.poses.angleTolerance = std::max(angleTolerance, 0.05f);
    tracks_.push_back(std::move(t));
  }
  steps_ = 0;
  replayTime = 0;
  recording_ = !tracks_.empty();
}

void ReplayRecorder::StopRecording() {
  if (!recording_) return;
  recording_ = false;
  for (auto& t : tracks_) {
    t.poses.Finish();
    t.poses.ShrinkToFit();
  }
}

int ReplayRecorder::TotalFrames() const {
  // The first track speaks for them all, as FixedUpdate gives each one pose per step.
  return tracks_.empty() ? 0 : static_cast<int>(tracks_.front().poses.steps());
}

std::vector<GameObject*> ReplayRecorder::RecordedRacers() const {
  std::vector<GameObject*> out;
  for (auto& t : tracks_)
    if (t.racer) out.push_back(t.racer.get());
  return out;
}

float ReplayRecorder::duration() const {
  return tracks_.empty() ? 0.f : tracks_.front().poses.duration();
}

size_t ReplayRecorder::bytes() const {
  size_t n = 0;
  for (auto& t : tracks_) n += sizeof(Track) + t.poses.bytes();
  return n;
}

float ReplayRecorder::recordedTime() const { return float(steps_) * Time::fixedDeltaTime(); }

bool ReplayRecorder::PoseAt(int racer, float t, glm::vec3& position, glm::quat& rotation) const {
  if (racer < 0 || racer >= static_cast<int>(tracks_.size())) return false;
  return tracks_[size_t(racer)].poses.Sample(t, position, rotation);
}

void ReplayRecorder::FixedUpdate() {
  if (!recording_) return;
  for (auto& t : tracks_) {
    if (GameObject* car = t.racer.get()) {
      t.poses.Record(car->transform().position(), car->transform().rotation());
    } else if (!t.poses.empty()) {
      // A racer gone from the scene stands still, so every track keeps the same steps.
      const PoseTrack::Packed last = t.poses.poses().back();
      t.poses.Record(PoseTrack::UnpackPosition(last), PoseTrack::UnpackRotation(last.rotation));
    } else {
      // A car gone before its first pose gets the origin with no rotation, just to keep its step
      // count level with the others.
      t.poses.Record(glm::vec3(0), glm::quat(1, 0, 0, 0));
    }
  }
  ++steps_;
  // Trimmed a minute (or a tenth of what is kept) at a time, so the cost of moving the kept poses
  // is spread thin.
  float step = Time::fixedDeltaTime();
  // Written as a negated comparison so that NaN, like zero or a negative value, turns trimming
  // off.
  if (step <= 0 || !(keepSeconds > 0)) return;
  double keep = std::ceil(double(keepSeconds) / step);
  double slack = std::ceil(std::min(60.0, keepSeconds * 0.1) / step);
  // With 1800 s kept and a step of 1/64 s, keep is 115200 steps and slack 3840. Nothing is dropped
  // up to 119040; at 119041 the oldest 3841 go and steps_ is back at 115200.
  if (double(steps_) <= keep + slack) return;
  auto drop = uint32_t(double(steps_) - keep);
  for (auto& t : tracks_) t.poses.DropBefore(drop);
  steps_ -= int(drop);
}

bool ReplayRecorder::BeginPlayback() {
  if (TotalFrames() <= 0) {
    Log::Warning("ReplayRecorder: nothing was recorded; there is no replay to play");
    return false;
  }
  // Opening a replay ends a recording still under way; it does not resume afterwards.
  StopRecording();
  // Sized for every track, including those whose car is gone, so indexes stay matched.
  held_.assign(tracks_.size(), Held{});
  for (size_t i = 0; i < tracks_.size(); ++i) {
    GameObject* car = tracks_[i].racer.get();
    if (!car) continue;
    Held& h = held_[i];
    h.position = car->transform().position();
    h.rotation = car->transform().rotation();
    if (auto* body = car->GetComponent<Rigidbody>()) {
      h.kinematic = body->isKinematic;
      // Velocities are read before the body turns kinematic, so they are the race's own whatever
      // the switch does to them.
      h.velocity = body->velocity();
      h.angularVelocity = body->angularVelocity();
      body->SetKinematic(true);
    }
    // Cars driven round again by the replay must not count laps or change the results.
    if (auto* stats = car->GetComponent<RacerStats>()) {
      h.statsEnabled = stats->enabled();
      stats->setEnabled(false);
    }
  }
  // Clamped only now that the recording is closed and its duration settled.
  replayTime = std::clamp(replayTime, 0.f, duration());
  playbackActive_ = true;
  return true;
}

void ReplayRecorder::EndPlayback() {
  if (!playbackActive_) return;
  playbackActive_ = false;
  // A car destroyed during the replay is skipped; the others get back their pose, body state,
  // velocities and stats switch.
  for (size_t i = 0; i < tracks_.size() && i < held_.size(); ++i) {
    GameObject* car = tracks_[i].racer.get();
    if (!car) continue;
    const Held& h = held_[i];
    car->transform().SetPositionAndRotation(h.position, h.rotation);
    if (auto* body = car->GetComponent<Rigidbody>()) {
      body->SetKinematic(h.kinematic);
      body->setVelocity(h.velocity);
      body->setAngularVelocity(h.angularVelocity);
    }
    if (auto* stats = car->GetComponent<RacerStats>()) stats->setEnabled(h.statsEnabled);
  }
  held_.clear();
}

void ReplayRecorder::ApplyPoses() {
  for (auto& t : tracks_) {
    GameObject* car = t.racer.get();
    glm::vec3 p;
    glm::quat q;
    // A car without a pose to sample stays where it is.
    if (car && t.poses.Sample(replayTime, p, q)) car->transform().SetPositionAndRotation(p, q);
  }
}

void ReplayRecorder::Update() {
  if (replayState == ReplayState::Idle) {
    // Harmless on every idle frame, since EndPlayback returns at once when nothing is playing. It
    // also lets a replayState set to Idle from outside close the replay.
    EndPlayback();
    return;
  }
  if (!playbackActive_ && !BeginPlayback()) {
    replayState = ReplayState::Idle;
    return;
  }
  if (replayState == ReplayState::Playing) {
    // Real frame time: the replay is watched, whatever the game's time scale.
    replayTime += Time::unscaledDeltaTime() * playbackSpeed;
    // Reaching the end pauses on the last pose and leaves the cars held; Play rewinds from there.
    if (replayTime >= duration()) {
      replayTime = duration();
      replayState = ReplayState::Paused;
    }
  }
  // Runs while paused too, so a replayTime changed directly still shows.
  ApplyPoses();
}

void ReplayRecorder::OpenReplay() {
  // Checked before the camera and the inputs are touched, so an empty recording leaves the race as
  // it was.
  if (TotalFrames() <= 0) {
    Log::Warning("ReplayRecorder: nothing was recorded; there is no replay to open");
    return;
  }
  if (auto* rig = Engine::Current()->FindObjectOfType<RaceCameraRig>())
    rig->ActivateCinematicCamera();
  RaceController* race = RaceController::instance;
  if (race)
    for (GameObject* car : RecordedRacers()) race->DisableRacerInput(car);
  replayTime = 0;
  ShowSpeed();
  Play();
  // The race changes state only if Play took hold; a failed start leaves replayState Idle.
  if (race && replayState != ReplayState::Idle) race->SwitchRaceState(RaceState::Replay);
}

void ReplayRecorder::ExitReplay() {
  // Read before the next lines reset both values, or an open replay would look closed.
  bool wasOpen = playbackActive_ || replayState != ReplayState::Idle;
  replayState = ReplayState::Idle;
  EndPlayback();
  if (auto* rig = Engine::Current()->FindObjectOfType<RaceCameraRig>()) rig->ActivatePlayerCamera();
  if (RaceController* race = RaceController::instance)
    if (wasOpen || race->raceState() == RaceState::Replay)
      race->SwitchRaceState(RaceState::Complete);
}

void ReplayRecorder::Play() {
  if (!playbackActive_ && !BeginPlayback()) {
    replayState = ReplayState::Idle;
    return;
  }
  if (replayTime >= duration()) replayTime = 0;  // played to the end: from the start again
  replayState = ReplayState::Playing;
  ApplyPoses();
}

void ReplayRecorder::Pause() {
  if (replayState == ReplayState::Playing) replayState = ReplayState::Paused;
}

void ReplayRecorder::TogglePause() {
  if (replayState == ReplayState::Playing)
    Pause();
  else
    Play();
}

void ReplayRecorder::SetSpeed(float speed) {
  const float speeds[] = {0.5f, 1.f, 2.f};
  // Starting from 1 with a strict comparison, ties and NaN give 1: a request of 0.75 is equally
  // far from 0.5 and 1 and becomes 1, while 5 becomes 2.
  float best = 1;
  for (float s : speeds)
    if (std::abs(s - speed) < std::abs(best - speed)) best = s;
  playbackSpeed = best;
  ShowSpeed();
}

void ReplayRecorder::CycleSpeed() {
  // Compares against values between the steps, so an odd speed still finds its place: 0.6 goes to
  // 1, 1.2 to 2, and 2 to 0.5.
  playbackSpeed = playbackSpeed < 0.75f ? 1.f : playbackSpeed < 1.5f ? 2.f : 0.5f;
  ShowSpeed();
}

void ReplayRecorder::ShowSpeed() {
  if (!speedLabel) return;
  const char* speed = playbackSpeed < 0.75f  ? "\u00bd\u00d7"
                      : playbackSpeed < 1.5f ? "1\u00d7"
                                             : "2\u00d7";
  speedLabel->setText(speedCaption.empty() ? std::string(speed) : speedCaption + " " + speed);
}

void ReplayRecorder::Seek(float seconds) {
  // Infinity and NaN go to the start. Without playback only the time is stored, and a later Play
  // begins from it, whereas OpenReplay resets it to 0.
  replayTime = std::isfinite(seconds) ? std::clamp(seconds, 0.f, duration()) : 0.f;
  if (playbackActive_) ApplyPoses();
}

void ReplayRecorder::SeekNormalized(float fraction) {
  // A fraction of 0.25 in an 80 s recording seeks to 20 s; values outside 0 to 1 land on the
  // nearer end.
  Seek(std::clamp(std::isfinite(fraction) ? fraction : 0.f, 0.f, 1.f) * duration());
}

void ReplayRecorder::Reflect(Reflector& r) {
  r.Field("tolerance", tolerance);
  r.Field("angleTolerance", angleTolerance);
  r.Field("replayState", replayState);
  r.Field("playbackSpeed", playbackSpeed);
  r.Field("replayTime", replayTime);
  r.Field("speedLabel", speedLabel);
  r.Field("speedCaption", speedCaption);
  r.Method("OpenReplay", &ReplayRecorder::OpenReplay);
  r.Method("ExitReplay", &ReplayRecorder::ExitReplay);
  r.Method("Play", &ReplayRecorder::Play);
  r.Method("Pause", &ReplayRecorder::Pause);
  r.Method("TogglePause", &ReplayRecorder::TogglePause);
  r.Method("CycleSpeed", &ReplayRecorder::CycleSpeed);
  r.Method("SetSpeed", &ReplayRecorder::SetSpeed);
  r.Method("Seek", &ReplayRecorder::Seek);
  r.Method("SeekNormalized", &ReplayRecorder::SeekNormalized);
}

}  // namespace gl
