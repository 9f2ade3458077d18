/*
 * Runs the engine without a window on simulated time, and holds the helpers for engine settings,
 * the data folder, quit signals and memory figures. RunHeadless opens the transcript and the log
 * sink, loads the input script and the first scene, then steps fixed frames until the time is up,
 * a quit is requested or a signal arrives. The engine lives in an inner scope, so it is destroyed
 * before the sink is removed and the transcript closed, and what its teardown logs still reaches
 * the transcript.
 */
#include "platform/host/HeadlessHost.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transcript.h"
#include "platform/host/InputScript.h"
#include "platform/serialize/SceneIO.h"
#include "platform/ui/FocusNavigator.h"

namespace gl {
namespace {
// The handler only sets this flag and the frame loop polls it, so a frame under way is finished
// before the run stops.
volatile std::sig_atomic_t g_signalled = 0;
void OnSignal(int) { g_signalled = 1; }
}  // namespace

void InstallQuitSignals() {
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
}
bool QuitSignalled() { return g_signalled != 0; }

void ReportStartFailure(const std::string& start, const std::string& assetDir) {
  // The asset folder is named because a wrong one (a moved or half-installed game) is the
  // usual cause, and an empty build list leaves no scene name to give.
  if (start.empty())
    std::fprintf(stderr,
                 "gritline: no start scene: the build list %s/build.json names no scenes "
                 "(give --assets or --scene)\n",
                 assetDir.c_str());
  else
    std::fprintf(stderr,
                 "gritline: the start scene \"%s\" cannot be loaded from the assets in %s\n",
                 start.c_str(), assetDir.c_str());
}

EngineOptions EngineOptionsFor(const HostOptions& o, bool headless) {
  EngineOptions eo;
  eo.dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
  eo.assetDir = o.assetDir;
  eo.seed = o.seed;
  eo.headless = headless;
  eo.autopilot = o.autopilot;
  eo.autopilotLevel = o.autopilotLevel;
  return eo;
}

long ResidentKilobytes() {
  // The second field of statm is the resident set in pages.
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = -1;
  if (!(statm >> size >> resident)) return -1;
  // With 4096-byte pages the factor is 4, so 2500 pages give 10000 kB.
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

std::string DefaultDataDir() {
#if defined(__ANDROID__) || defined(_WIN32) || defined(__APPLE__)
  // SDL allocates this path, so it is freed once copied. Trailing slashes are dropped, but a lone
  // "/" is kept. On null the environment variables below decide.
  if (char* pref = SDL_GetPrefPath("", "gritline")) {
    std::string dir(pref);
    SDL_free(pref);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
  }
#endif
  // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && x[0] == '/')
    return std::string(x) + "/gritline";
  if (const char* h = std::getenv("HOME"); h && *h)
    return std::string(h) + "/.local/share/gritline";
  return ".gritline";
}

int RunHeadless(const HostOptions& o) {
  if (!o.transcript.empty() && !Transcript::OpenFile(o.transcript)) {
    std::fprintf(stderr, "gritline: cannot write the transcript %s\n", o.transcript.c_str());
    return kExitBadArguments;
  }
  Transcript::SetTrace(o.trace);
  int logSink = Log::AddSink([](LogLevel level, const std::string& msg) {
    Transcript::Emit("log", {{"level", LogLevelName(level)}, {"msg", msg}});
  });
  int code = kExitOk;
  {
    Engine engine(EngineOptionsFor(o, true));
    FocusNavigatorOf(engine);
    InputScript script;
    if (!o.input.empty()) script = InputScript::Load(o.input);
    std::string start = o.scene.empty() ? SceneManager::SceneNameAt(0) : o.scene;
    if (start.empty() || !engine.LoadFirstScene(start)) {
      ReportStartFailure(start, engine.assetDir());
      code = kExitSceneFailed;
    } else {
      InstallQuitSignals();
      // A zero or negative step would never reach the time limit, so it is replaced.
      double dt = o.dt > 0 ? o.dt : 1.0 / 60.0;
      double nextSample = 0;
      while (!engine.quitRequested() && !QuitSignalled()) {
        double next = engine.time().unscaledTime + dt;
        // The tolerance absorbs rounding: with a limit of 10 s, a frame ending at 10.0000000001
        // still runs and one ending at 10.017 does not.
        if (next > o.seconds + 1e-9) break;
        // The script is fed the time at which this frame ends, so an action at 0.5 lands in the
        // frame that reaches 0.5.
        engine.Frame(dt, dt, [&] { script.Feed(next); });
        // Sampled inside the run, on game time, so a soak's curve lines up with its scenes.
        if (o.memoryEvery > 0 && next + 1e-9 >= nextSample) {
          Transcript::Emit("memory", {{"rss_kb", ResidentKilobytes()}});
          // Stepping by the interval, not from the current time, keeps samples from drifting. The
          // first one falls on the first frame.
          nextSample += o.memoryEvery;
        }
      }
      if (QuitSignalled() && !engine.quitRequested()) Application::Quit();
      if (!o.dump.empty()) {
        std::ofstream out(o.dump);
        out << DumpJson(DumpWorld(engine), 2) << "\n";
        if (!out) Log::Error("The dump " + o.dump + " could not be written");
      }
    }
  }
  Log::RemoveSink(logSink);
  Transcript::Close();
  return code;
}

}  // namespace gl
