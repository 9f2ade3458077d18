#include "platform/host/BrowserHost.h"

#include <SDL2/SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/SdlMixerAudioBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transcript.h"
#include "platform/host/InputScript.h"
#include "platform/host/ScreenTilt.h"
#include "platform/host/StartupClock.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/ui/UiSystem.h"

namespace {
// Back gestures and Escape presses the page has seen and the game has not yet had.
int g_backPresses = 0;
}  // namespace

// The F3 figures, and the median game work, where a test or a player's console reads them.
EM_JS(void, SetPageStats,
      (double medianMs, double p95Ms, double scale3d, int draws, double workMs, int frames), {
        window.gritlineStats = {
          medianMs : medianMs,
          p95Ms : p95Ms,
          scale3d : scale3d,
          draws : draws,
          workMedianMs : workMs,
          frames : frames
        };
      });

// The page calls this on a back gesture (the history's back), which must not leave the game.
extern "C" EMSCRIPTEN_KEEPALIVE void gritline_back() { ++g_backPresses; }

namespace gl {
namespace {
bool g_running = false;
}  // namespace
}  // namespace gl

// What a page's script (a test, a curious player) may ask of a running game about one object
// by its path or name: whether it is there and active, where it is in the world, and, for a
// widget, its rectangle in canvas pixels from the top left. JSON; valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* gritline_query(const char* path) {
  static std::string answer;
  gl::Json out = {{"found", false}};
  if (gl::g_running && path)
    if (gl::GameObject* o = gl::GameObject::Find(path)) {
      glm::vec3 p = o->transform().position();
      out = {{"found", true}, {"active", o->activeInHierarchy()}, {"position", {p.x, p.y, p.z}}};
      glm::ivec2 screen = gl::Camera::screenSize();
      if (auto r = gl::ScreenRectOf(o, screen))
        out["rect"] = {r->min.x, float(screen.y) - r->max.y, r->size().x, r->size().y};
    }
  answer = out.dump();
  return answer.c_str();
}

namespace gl {
namespace {

// The motion sensor's reading, gravity included, in the device's own axes (m/s^2).
struct Motion {
  bool seen = false;
  double x = 0, y = 0, z = 0;
};
Motion g_motion;

EM_BOOL OnMotion(int, const EmscriptenDeviceMotionEvent* e, void*) {
  if (e->accelerationIncludingGravityX == 0 && e->accelerationIncludingGravityY == 0 &&
      e->accelerationIncludingGravityZ == 0)
    return EM_FALSE;  // a desktop browser's empty event: no sensor behind it
  g_motion = {true, e->accelerationIncludingGravityX, e->accelerationIncludingGravityY,
              e->accelerationIncludingGravityZ};
  return EM_FALSE;
}

struct BrowserRun {
  HostOptions options;
  WindowOptions window;
  std::unique_ptr<WindowHost> host;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<WindowDrawStep> draw;
  InputScript script;
  int logSink = -1;
  double before = 0;
  bool shown = false, focused = true, backHeld = false;
  bool syncWanted = false;
  // The last second of frames, for the page's figures: when each ended, the time from the
  // frame before, and the main thread's work in it (the game and its draw calls), in ms.
  struct Sample {
    double at, frameMs, workMs;
  };
  std::deque<Sample> frames;
  double statsAt = 0;
};
BrowserRun* g_run = nullptr;

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
  std::nth_element(v.begin(), v.begin() + long(i), v.end());
  return v[i];
}

// The F3 figures over the last second, where a test or a player's console can read them.
void PublishStats(BrowserRun& r, double now) {
  while (!r.frames.empty() && r.frames.front().at < now - 1000) r.frames.pop_front();
  if (now - r.statsAt < 250) return;
  r.statsAt = now;
  std::vector<double> ms, work;
  for (const auto& f : r.frames) {
    ms.push_back(f.frameMs);
    work.push_back(f.workMs);
  }
  const GlRenderer& g = r.host->renderer();
  SetPageStats(Percentile(ms, 0.5), Percentile(ms, 0.95), g.renderScale(), g.stats().drawCalls,
               Percentile(work, 0.5), int(ms.size()));
}

void Finish(BrowserRun& r) {
  emscripten_cancel_main_loop();
  AudioListener::setInBackground(false);
  r.engine->RemoveSubsystem(r.draw.get());
  r.engine.reset();  // commits the store
  Audio::SetBackend(nullptr);
  r.host.reset();
  Log::RemoveSink(r.logSink);
  Transcript::Close();
  EM_ASM({
    if (Module.gritlineSync) Module.gritlineSync();
    if (Module.gritlineQuit) Module.gritlineQuit();
  });
  delete g_run;
  g_run = nullptr;
  g_running = false;
}

void Frame(void*) {
  BrowserRun& r = *g_run;
  Engine& engine = *r.engine;
  double now = emscripten_get_now();
  // A tab in the background gets no frames: the first one back must not be one huge step.
  double interval = now - r.before;
  double dt = std::min(0.1, interval / 1000.0);
  if (dt <= 0) dt = 1.0 / 60.0;
  r.host->renderer().NoteFrame(interval);
  r.before = now;
  int angle = EM_ASM_INT({ return (screen.orientation && screen.orientation.angle) || 0; });
  engine.Frame(dt, dt, [&] {
    r.host->PumpEvents(engine);
    InputState& in = engine.input();
    if (g_motion.seen) {
      in.SetTilt(ScreenTilt(glm::vec3(g_motion.x, g_motion.y, g_motion.z), angle));
      in.SetTiltAvailable(true);
    }
    // A back gesture is one press of the back key: down for a frame, then up.
    if (r.backHeld) {
      in.SetKey("Escape", false);
      r.backHeld = false;
    } else if (g_backPresses > 0) {
      --g_backPresses;
      in.SetKey("Escape", true);
      r.backHeld = true;
    }
    r.script.Feed(engine.time().unscaledTime + dt);
    if (r.focused != engine.focused())
      AudioListener::setInBackground(!(r.focused = engine.focused()));
  });
  double end = emscripten_get_now();
  r.frames.push_back({end, interval, end - now});
  if (!r.shown) {
    r.shown = true;
    Transcript::Emit("first_frame", {{"ms", MsSinceStartup()}});
  }
  PublishStats(r, end);
  // After every commit the store's file goes to the browser's storage, so a closed tab keeps it.
  if (r.syncWanted) {
    r.syncWanted = false;
    EM_ASM({
      if (Module.gritlineSync) Module.gritlineSync();
    });
  }
  if (engine.quitRequested() || r.host->closeRequested()) Finish(r);
}

}  // namespace

int RunBrowser(const HostOptions& o, const WindowOptions& window) {
  auto run = std::make_unique<BrowserRun>();
  BrowserRun& r = *run;
  r.options = o;
  r.window = window;
  // The canvas fills the page; the window host's high-DPI flag makes it the device's pixels.
  r.window.width = std::max(1, EM_ASM_INT({ return window.innerWidth; }));
  r.window.height = std::max(1, EM_ASM_INT({ return window.innerHeight; }));
  if (!o.transcript.empty() && !Transcript::OpenFile(o.transcript))
    std::fprintf(stderr, "gritline: cannot write the transcript %s\n", o.transcript.c_str());
  Transcript::SetTrace(o.trace);
  Log::SetStderr(true);
  r.logSink = Log::AddSink([](LogLevel level, const std::string& msg) {
    Transcript::Emit("log", {{"level", LogLevelName(level)}, {"msg", msg}});
  });
  // Every event reaches the browser's console as its JSON line; log lines are there already.
  Transcript::SetListener([](const Json& e) {
    std::string ev = e.value("ev", "");
    if (ev == "store" && e.value("ok", false) && g_run) g_run->syncWanted = true;
    if (ev == "log") return;
    std::printf("%s\n", e.dump().c_str());
  });
  r.host = std::make_unique<WindowHost>(r.window);
  std::string why;
  if (!r.host->Open(&why)) {
    std::fprintf(stderr, "gritline: cannot start in this browser: %s\n", why.c_str());
    Transcript::SetListener(nullptr);
    Log::RemoveSink(r.logSink);
    return kExitNoWindow;
  }
  r.engine = std::make_unique<Engine>(EngineOptionsFor(o, false));
  // A phone's browser says it takes touch before any finger lands, so its pedals show at once.
  if (EM_ASM_INT({ return (navigator.maxTouchPoints || 0) > 0 || ('ontouchstart' in window); }))
    r.engine->input().SetTouchScreen(true);
  Application::SetLinkOpener([](const std::string& url) {
    // A new tab that cannot reach back into the game's page.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
    return true;
  });
  Audio::SetBackend(std::make_unique<SdlMixerAudioBackend>());
  r.draw = std::make_unique<WindowDrawStep>(*r.host, *r.engine);
  r.engine->AddSubsystem(r.draw.get());
  if (!o.input.empty()) r.script = InputScript::Load(o.input);
  r.script.SetUi(&r.host->ui());
  std::string start = o.scene.empty() ? SceneManager::SceneNameAt(0) : o.scene;
  if (start.empty() || !r.engine->LoadFirstScene(start)) {
    std::fprintf(stderr, "gritline: the start scene \"%s\" cannot be loaded\n", start.c_str());
    r.engine->RemoveSubsystem(r.draw.get());
    return kExitSceneFailed;
  }
  r.host->renderer().dynamicScale = true;
  emscripten_set_devicemotion_callback(nullptr, EM_FALSE, &OnMotion);
  r.before = emscripten_get_now();
  g_run = run.release();
  g_running = true;
  // One frame per animation callback of the browser; the page goes on after main returns.
  emscripten_set_main_loop_arg(&Frame, nullptr, 0, EM_FALSE);
  return kExitOk;
}

}  // namespace gl
