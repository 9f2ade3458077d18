#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/racekit/GhostLap.h"

namespace gl {

// On the player's car in a time trial: records each lap and keeps the best one so far, which
// starts as the track's saved best lap. On a ghost copy it plays a lap back instead: the copy
// is held as a kinematic body, moved only by the recording, so it never pushes anything.
class GhostRecorder : public Component {
 public:
  // How far (metres, degrees) the ghost may stray from the lap it replays.
  float tolerance = 0.02f;
  float angleTolerance = 1.f;
  // Keep the track's best lap in the data directory and start from it in later time trials.
  bool saveBestLap = true;

  // The best lap so far (the saved one counts); null before the first.
  const std::shared_ptr<const GhostLap>& bestLap() const { return best_; }
  float bestLapTime() const { return best_ ? best_->lapTime : 0.f; }
  bool playing() const { return playing_; }
  float ghostTime() const { return ghostTime_; }
  // The racer crossed the start line: the lap just driven, lapTime seconds long, becomes the
  // best one when it beats it; a negative time starts the first lap without ending one.
  void LapLineCrossed(float lapTime);
  // Turns this car into a ghost that replays the lap from its start.
  void StartGhost(std::shared_ptr<const GhostLap> lap);

  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void Reflect(Reflector& r) override;

 private:
  void LoadSaved();
  std::string track() const;

  std::shared_ptr<const GhostLap> best_;
  std::shared_ptr<const GhostLap> ghostLap_;
  PoseTrack lap_;  // the lap being driven
  bool loaded_ = false;
  bool recording_ = false;
  bool playing_ = false;
  float ghostTime_ = 0;
};

}  // namespace gl
