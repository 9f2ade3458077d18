#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"
#include "platform/racekit/PoseTrack.h"

namespace gl {

class RacerStats;
class Text;

// Records every racer from the start signal and plays the race back. Poses are taken from every
// physics step, so a recording is the same whatever the frame rate, and only those playback
// needs are kept (PoseTrack); playback
// holds the cars as kinematic bodies, leaves the race's results alone and puts every car back
// where the race left it when the player leaves the replay.
class ReplayRecorder : public Component {
 public:
  enum class ReplayState { Idle, Playing, Paused };

  // How far (metres, degrees) the replay may stray from the race; the recording keeps just
  // enough poses for that.
  float tolerance = 0.01f;
  float angleTolerance = 0.5f;
  ReplayState replayState = ReplayState::Idle;
  float playbackSpeed = 1;  // 0.5, 1 or 2
  // Seconds of racing kept: an endless race keeps only its latest stretch, and the replay then
  // starts that long before the end.
  float keepSeconds = 30 * 60;
  float replayTime = 0;  // seconds into the recording
  // The speed control's label shows the caption and the speed playing now ("SPEED 2×").
  Ref<Text> speedLabel;
  std::string speedCaption;

  void StartRecording(const std::vector<RacerStats*>& racers);
  void StopRecording();
  bool recording() const { return recording_; }
  // Physics steps recorded (the same for every racer).
  int TotalFrames() const;
  std::vector<GameObject*> RecordedRacers() const;
  float duration() const;
  // Memory the recording holds, in bytes.
  size_t bytes() const;
  // Seconds of recording the current physics state stands at, while recording.
  float recordedTime() const;
  // The recorded pose of racer i, t seconds after the start signal.
  bool PoseAt(int racer, float t, glm::vec3& position, glm::quat& rotation) const;

  // The complete panel's replay control: cinematic camera, every racer's input off, the race in
  // its Replay state, playing from the start.
  void OpenReplay();
  // Back to the results: the race's Complete state, the cars where the race left them.
  void ExitReplay();
  void Play();
  void Pause();
  void TogglePause();
  // Nearest of ½, 1 and 2.
  void SetSpeed(float speed);
  // ½ → 1 → 2 → ½.
  void CycleSpeed();
  void Seek(float seconds);
  void SeekNormalized(float fraction);

  void FixedUpdate() override;
  void Update() override;
  void Reflect(Reflector& r) override;

 private:
  void ShowSpeed();
  struct Track {
    Ref<GameObject> racer;
    PoseTrack poses;
  };
  // How a car stood when playback took it over.
  struct Held {
    glm::vec3 position{0}, velocity{0}, angularVelocity{0};
    glm::quat rotation{1, 0, 0, 0};
    bool kinematic = false;
    bool statsEnabled = true;
  };
  bool BeginPlayback();
  void EndPlayback();
  void ApplyPoses();

  std::vector<Track> tracks_;
  std::vector<Held> held_;
  bool recording_ = false;
  bool playbackActive_ = false;
  int steps_ = 0;  // physics steps since the recording began
};

}  // namespace gl

GL_ENUM_NAMES(gl::ReplayRecorder::ReplayState, "Idle", "Playing", "Paused")
