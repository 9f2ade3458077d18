// Frame time of the window host drawing the DirtCircuit race with six cars at 1280x720 under
// the offscreen driver (Mesa's software renderer where there is no GPU), the time each pass
// takes, the live particles, and the time from start to the first frame shown.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AllTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/WindowHost.h"
#include "platform/render/GlRenderer.h"
#include "race/RaceManager.h"

namespace {

constexpr double kFrame = 1.0 / 60;

std::unique_ptr<gl::Engine> RaceEngine() {
  RegisterAllTypes();
  gl::EngineOptions o;
  o.seed = 1;
  o.autopilot = true;
  o.headless = false;
  auto e = std::make_unique<gl::Engine>(o);
  e->prefs().SetString("RaceType", "Circuit");
  e->prefs().SetInt("Opponents", 5);
  e->prefs().SetInt("Laps", 3);
  e->LoadFirstScene("DirtCircuit");
  return e;
}

double Ms(uint64_t ticks) { return double(ticks) * 1000.0 / double(SDL_GetPerformanceFrequency()); }

// CPU time in milliseconds of the whole process, every thread (the driver's too), or of the
// calling thread alone.
double CpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

void BM_RaceFrame(benchmark::State& state) {
  gl::Log::SetStderr(false);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  gl::WindowOptions w;
  w.screenshot = "bench";
  gl::WindowHost host(w);
  std::string why;
  if (!host.Open(&why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  auto e = RaceEngine();
  e->qualityLevel = static_cast<int>(state.range(0));
  // Past the countdown, into the pack on the first straight.
  for (int f = 0; f < 60 * 10; ++f) e->Frame(kFrame, kFrame);
  // A few drawn frames first: the driver compiles its shader variants on their first use.
  for (int f = 0; f < 10; ++f) {
    e->Frame(kFrame, kFrame);
    host.Draw(*e);
    host.Present();
  }
  glFinish();
  // The window's own dynamic scale; a few seconds first for it to settle at this machine.
  bool dynamic = state.range(1) == 0;
  host.renderer().dynamicScale = dynamic;
  for (int f = 0; dynamic && f < 60 * 4; ++f) {
    uint64_t t0 = SDL_GetPerformanceCounter();
    e->Frame(kFrame, kFrame);
    host.Draw(*e);
    host.Present();
    glFinish();
    host.renderer().NoteFrame(Ms(SDL_GetPerformanceCounter() - t0));
  }
  double scaleSum = 0;
  std::vector<double> ms;
  double logic = 0, draw = 0, readback = 0;
  gl::GlRenderer::PassTimes passes{};
  host.renderer().profilePasses = state.range(1) != 0;
  const double cpuStart = CpuMs(CLOCK_PROCESS_CPUTIME_ID),
               mainStart = CpuMs(CLOCK_THREAD_CPUTIME_ID);
  for (auto _ : state) {
    uint64_t t0 = SDL_GetPerformanceCounter();
    e->Frame(kFrame, kFrame);
    uint64_t t1 = SDL_GetPerformanceCounter();
    host.Draw(*e);
    uint64_t t2 = SDL_GetPerformanceCounter();
    // The frame loop's swap; the finish waits for the driver's threads to be done with it.
    host.Present();
    glFinish();
    uint64_t t3 = SDL_GetPerformanceCounter();
    ms.push_back(Ms(t3 - t0));
    host.renderer().NoteFrame(ms.back());
    scaleSum += host.renderer().renderScale();
    logic += Ms(t1 - t0);
    draw += Ms(t2 - t1);
    readback += Ms(t3 - t2);
    const auto& p = host.renderer().passTimes();
    for (size_t i = 0; i < passes.size(); ++i) passes[i] += p[i];
  }
  const double cpu = CpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpuStart,
               mainCpu = CpuMs(CLOCK_THREAD_CPUTIME_ID) - mainStart;
  std::sort(ms.begin(), ms.end());
  // What a frame costs the machine in all, on every thread: on a shared machine it moves far
  // less with the others' load than the wall-clock times do.
  state.counters["cpu_ms"] = cpu / double(ms.size());
  // Of which this thread's: game logic, the draws sent, the driver's vertex work.
  state.counters["main_cpu_ms"] = mainCpu / double(ms.size());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
  state.counters["scale_3d"] = scaleSum / double(ms.size());
  state.counters["draws"] = host.renderer().stats().drawCalls;
  state.counters["tris"] = host.renderer().stats().triangles;
  // Live particles drawn in the last frame: the pack's dust, spray, exhaust and flames.
  state.counters["particles"] = host.renderer().stats().particles;
  if (state.range(1)) {
    double n = double(ms.size());
    // Game logic and physics; issuing the draws (world and UI); the swap and waiting for it.
    state.counters["logic_ms"] = logic / n;
    state.counters["submit_ms"] = draw / n;
    state.counters["finish_ms"] = readback / n;
    for (size_t i = 0; i < passes.size(); ++i)
      state.counters[std::string("pass_") + gl::GlRenderer::kPassNames[i] + "_ms"] = passes[i] / n;
  }
}
// Arguments: quality level (1 Low, 2 Medium, 3 High the default, 5 Ultra), pass timers on.
BENCHMARK(BM_RaceFrame)
    ->Args({3, 0})
    ->Args({1, 0})
    ->Args({5, 0})
    ->Args({3, 1})
    ->Args({1, 1})
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond);

// The garage and a career level at High, 1280x720: the frame time, draw calls and triangles of
// the garage room with the car on its turntable, and of a level's dressed course (level 1, on
// dirt, under the autopilot) 12 s in.
void BM_MenuAndLevelFrame(benchmark::State& state) {
  gl::Log::SetStderr(false);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  gl::WindowOptions w;
  w.screenshot = "bench";
  gl::WindowHost host(w);
  std::string why;
  if (!host.Open(&why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  RegisterAllTypes();
  gl::EngineOptions o;
  o.seed = 1;
  o.autopilot = true;
  o.headless = false;
  auto e = std::make_unique<gl::Engine>(o);
  bool garage = state.range(0) == 0;
  e->LoadFirstScene(garage ? "MainMenu" : "GamePlay");
  e->qualityLevel = 3;
  for (int f = 0; f < 60 * (garage ? 2 : 12); ++f) e->Frame(kFrame, kFrame);
  for (int f = 0; f < 10; ++f) {
    e->Frame(kFrame, kFrame);
    host.Draw(*e);
    host.Present();
  }
  glFinish();
  host.renderer().dynamicScale = false;
  std::vector<double> ms;
  for (auto _ : state) {
    uint64_t t0 = SDL_GetPerformanceCounter();
    e->Frame(kFrame, kFrame);
    host.Draw(*e);
    host.Present();
    glFinish();
    ms.push_back(Ms(SDL_GetPerformanceCounter() - t0));
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
  state.counters["draws"] = host.renderer().stats().drawCalls;
  state.counters["tris"] = host.renderer().stats().triangles;
}
// Argument: 0 the garage, 1 a career level.
BENCHMARK(BM_MenuAndLevelFrame)->Arg(0)->Arg(1)->Iterations(120)->Unit(benchmark::kMillisecond);

void BM_StartToFirstFrame(benchmark::State& state) {
  gl::Log::SetStderr(false);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  double open = 0, load = 0, frame = 0, draw = 0, shown = 0;
  for (auto _ : state) {
    uint64_t t0 = SDL_GetPerformanceCounter();
    gl::WindowOptions w;
    w.screenshot = "bench";
    gl::WindowHost host(w);
    std::string why;
    if (!host.Open(&why)) {
      state.SkipWithError(why.c_str());
      return;
    }
    uint64_t t1 = SDL_GetPerformanceCounter();
    auto e = RaceEngine();
    uint64_t t2 = SDL_GetPerformanceCounter();
    e->Frame(kFrame, kFrame);
    uint64_t t3 = SDL_GetPerformanceCounter();
    host.Draw(*e);
    uint64_t t4 = SDL_GetPerformanceCounter();
    host.Present();
    glFinish();
    uint64_t t5 = SDL_GetPerformanceCounter();
    open += Ms(t1 - t0);
    load += Ms(t2 - t1);
    frame += Ms(t3 - t2);
    draw += Ms(t4 - t3);
    shown += Ms(t5 - t4);
  }
  // Window and GL context; scene parse and start; the first frame's logic; its draws; the swap.
  double n = double(state.iterations());
  state.counters["open_ms"] = open / n;
  state.counters["load_ms"] = load / n;
  state.counters["frame_ms"] = frame / n;
  state.counters["draw_ms"] = draw / n;
  state.counters["shown_ms"] = shown / n;
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

extern "C" char** environ;

// The game's own program from launch to its first frame shown: `launch_ms` from the spawn to
// the line it prints once the frame is done (everything a player waits for, the loader too),
// and `startup_ms` the program's own figure from its static start-up. Argument: 0 starts where
// the game does (build 0), 1 starts on the DirtCircuit race.
void BM_LaunchToFirstFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::string dataDir =
      (std::filesystem::temp_directory_path() / "gritline-bench-startup").string();
  std::filesystem::remove_all(dataDir);
  std::vector<std::string> args = {GRITLINE_BINARY, "--startup-time", "--data-dir", dataDir};
  if (state.range(0) == 1) args.insert(args.end(), {"--scene", "DirtCircuit"});
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  double launch = 0, own = 0;
  std::vector<double> launches;
  for (auto _ : state) {
    int out[2];
    if (pipe(out) != 0) {
      state.SkipWithError("no pipe");
      return;
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    uint64_t t0 = SDL_GetPerformanceCounter();
    int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    if (rc != 0) {
      close(out[0]);
      state.SkipWithError("gritline cannot be started");
      return;
    }
    std::string text;
    char buf[256];
    double ms = -1;
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) {
      text.append(buf, size_t(n));
      if (auto at = text.find("first frame ");
          at != std::string::npos && text.find('\n', at) != std::string::npos) {
        ms = Ms(SDL_GetPerformanceCounter() - t0);
        own += std::atof(text.c_str() + at + 12);
        break;
      }
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (ms < 0) {
      state.SkipWithError("gritline showed no first frame");
      return;
    }
    launch += ms;
    launches.push_back(ms);
  }
  std::filesystem::remove_all(dataDir);
  double n = double(state.iterations());
  std::sort(launches.begin(), launches.end());
  state.counters["launch_ms"] = launch / n;
  state.counters["launch_median_ms"] = launches[launches.size() / 2];
  state.counters["startup_ms"] = own / n;
}
BENCHMARK(BM_LaunchToFirstFrame)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
