// A full three-lap race on DirtCircuit with six racers under the autopilot, headless at 60
// frames per second of game time, next to the same six cars on the test track without the race
// logic (no controller, HUD, standings, name tags or markers), run for as many frames.
#include <benchmark/benchmark.h>

#include <chrono>

#include "AutopilotRace.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "race/RaceManager.h"
#include "app/AllTypes.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kMaxFrames = 60 * 240;

struct Run {
  double seconds = 0;
  int frames = 0;
};

Run RunRace() {
  auto engine = StartAutopilotRace(3);
  gl::Engine& e = *engine;
  Run r;
  auto t0 = std::chrono::steady_clock::now();
  while (r.frames < kMaxFrames) {
    e.Frame(kFrame, kFrame);
    ++r.frames;
    if (RaceManager::instance && RaceManager::instance->_raceState == gl::RaceState::Complete)
      break;
  }
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return r;
}

double RunCarsOnly(int frames) {
  RegisterAllTypes();
  gl::EngineOptions o;
  o.seed = 1;
  o.autopilot = true;
  gl::Engine e(o);
  e.LoadFirstScene("DirtTestTrack");
  auto t0 = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) e.Frame(kFrame, kFrame);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_ThreeLapRaceSixRacers(benchmark::State& state) {
  gl::Log::SetStderr(false);
  double race = 0, cars = 0;
  int frames = 0;
  for (auto _ : state) {
    Run r = RunRace();
    race += r.seconds;
    frames = r.frames;
    cars += RunCarsOnly(r.frames);
  }
  double n = double(state.iterations());
  state.counters["frames"] = frames;
  state.counters["race_wall_s"] = race / n;
  state.counters["sim_s_per_wall_s"] = frames * kFrame / (race / n);
  state.counters["race_ms_per_frame"] = race / n / frames * 1e3;
  state.counters["cars_only_ms_per_frame"] = cars / n / frames * 1e3;
  state.counters["race_logic_overhead_pct"] = (race / cars - 1) * 100;
}
BENCHMARK(BM_ThreeLapRaceSixRacers)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
