// Replay recording on DirtCircuit with six racers under the autopilot, 60 s of racing at 60
// frames per second: the memory the recording holds per racer-minute and how far its playback
// strays from the live race, at the default tolerance (1 cm) and at 0.5 and 2 cm for comparison.
#include <benchmark/benchmark.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "AutopilotRace.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/racekit/ReplayRecorder.h"
#include "race/RaceManager.h"

namespace {

struct Error {
  double maxCm = 0, meanCm = 0, maxDeg = 0, bytesPerRacerMinute = 0;
};

// Records 60 s of racing while keeping each car's true pose per frame, then asks the recording for
// the pose at those same times and measures the gap.
Error RecordAndCompare(float toleranceCm) {
  auto engine = StartAutopilotRace(10);
  gl::Engine& e = *engine;
  auto* replay = RaceManager::instance->gameObject()->GetComponent<gl::ReplayRecorder>();
  if (!replay) replay = RaceManager::instance->gameObject()->AddComponent<gl::ReplayRecorder>();
  // Centimetres to world units, so 0.5 cm becomes 0.005; set before the frames below are run.
  replay->tolerance = toleranceCm / 100.f;
  const double dt = 1.0 / 60.0;
  // Runs through the countdown, for at most 900 frames (15 s of game time).
  for (int i = 0; i < 900 && !RaceManager::instance->raceStarted; ++i) e.Frame(dt, dt);
  // The order of this list matters: its index selects the samples in live and the racer in PoseAt.
  auto cars = replay->RecordedRacers();
  struct Live {
    float t;
    glm::vec3 p;
    glm::quat q;
  };
  std::vector<std::vector<Live>> live(cars.size());
  for (int f = 0; f < 60 * 60; ++f) {
    e.Frame(dt, dt);
    // Stamped with the recorder's own clock, so playback is later sampled at the same moment.
    for (size_t i = 0; i < cars.size(); ++i)
      live[i].push_back({replay->recordedTime(), cars[i]->transform().position(),
                         cars[i]->transform().rotation()});
  }
  replay->StopRecording();
  Error err;
  double sum = 0;
  int n = 0;
  for (size_t i = 0; i < cars.size(); ++i)
    for (const Live& s : live[i]) {
      // Samples past the end of the recording have no recorded pose to compare with.
      if (s.t > replay->duration()) continue;
      glm::vec3 p;
      glm::quat q;
      replay->PoseAt(int(i), s.t, p, q);
      double cm = glm::distance(p, s.p) * 100.0;
      // The angle between two rotations. abs is needed because q and -q are the same rotation, and
      // min because rounding can push the dot above 1, where acos gives NaN.
      double deg = glm::degrees(2 * std::acos(std::min(1.f, std::abs(glm::dot(q, s.q)))));
      err.maxCm = std::max(err.maxCm, cm);
      err.maxDeg = std::max(err.maxDeg, deg);
      sum += cm;
      ++n;
    }
  err.meanCm = n ? sum / n : 0;
  // Six cars over 60 s make 6 racer-minutes.
  double racerMinutes = double(cars.size()) * replay->duration() / 60.0;
  err.bytesPerRacerMinute = racerMinutes > 0 ? double(replay->bytes()) / racerMinutes : 0;
  return err;
}

void BM_ReplayMemoryAndPlaybackError(benchmark::State& state) {
  gl::Log::SetStderr(false);
  Error err;
  // The argument is in tenths of a centimetre, so 5 means 0.5 cm.
  for (auto _ : state) err = RecordAndCompare(float(state.range(0)) / 10.f);
  state.counters["tolerance_cm"] = double(state.range(0)) / 10.0;
  state.counters["KB_per_racer_minute"] = err.bytesPerRacerMinute / 1024.0;
  state.counters["max_error_cm"] = err.maxCm;
  state.counters["mean_error_cm"] = err.meanCm;
  state.counters["max_error_deg"] = err.maxDeg;
}
BENCHMARK(BM_ReplayMemoryAndPlaybackError)
    ->Arg(10)
    ->Arg(5)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
