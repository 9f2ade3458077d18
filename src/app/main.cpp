// The `gritline` command: play in a window, run headless, or read and write the store.
#include <CLI/CLI.hpp>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "app/AllTypes.h"
#include "platform/core/Application.h"
#include "platform/core/AssetFolder.h"
#include "platform/core/DataDirLock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transcript.h"
#include "platform/host/CrashReport.h"
#include "platform/host/HeadlessHost.h"
#ifdef __EMSCRIPTEN__
#include "platform/host/BrowserHost.h"
#endif
#include "platform/host/InputScript.h"
#include "platform/host/WindowHost.h"
#include "progress/KeyCatalog.h"
#include "race/RaceManager.h"
#include "shell/samples/DemoNarrator.h"

namespace {

// Plain-worded checks: CLI11's own range checks print the limits of a double in full.
CLI::Validator Seconds() {
  // CLI11 takes an empty string from a check as a pass and anything else as the message to print,
  // so the failing branch returns the whole sentence the user sees.
  return CLI::Validator(
      [](std::string& v) -> std::string {
        double d = 0;
        // The isfinite test is needed beside the range: "nan" and "inf" can parse as doubles, and
        // NaN < 0 is false, so NaN would otherwise pass as a length of time.
        if (!CLI::detail::lexical_cast(v, d) || !std::isfinite(d) || d < 0)
          return "--seconds must be a number of seconds, 0 or more; got " + v;
        return "";
      },
      "SECONDS>=0");
}
CLI::Validator FrameTime() {
  return CLI::Validator(
      [](std::string& v) -> std::string {
        double d = 0;
        if (!CLI::detail::lexical_cast(v, d) || !std::isfinite(d) || d <= 0 || d > 1)
          return "--dt must be a frame time above 0 and at most 1 second; got " + v;
        return "";
      },
      "0<SECONDS<=1");
}

// Files the run needs, checked before anything runs: an input script that cannot be read or
// holds lines that are not actions, and a screenshot folder that does not exist.
std::string CheckFiles(const std::string& input, const std::string& screenshot) {
  if (!input.empty()) {
    // Loaded only to be judged: s is dropped at the end of this block, and the run is given the
    // path, not these parsed lines.
    gl::InputScript s = gl::InputScript::Load(input);
    if (s.unreadable()) return "the input script " + input + " cannot be read";
    if (s.badLines() > 0)
      return "the input script " + input + " has " + std::to_string(s.badLines()) +
             " line(s) that are not actions (see above)";
  }
  if (!screenshot.empty()) {
    // A bare file name such as shot.png has an empty parent path, which means the current folder
    // and passes. The error code form keeps is_directory from throwing, so a folder that cannot be
    // looked at is reported as missing.
    std::filesystem::path dir = std::filesystem::path(screenshot).parent_path();
    std::error_code ec;
    if (!dir.empty() && !std::filesystem::is_directory(dir, ec))
      return "the screenshot's folder " + dir.string() + " does not exist";
  }
  return "";
}

// Runs one prefs action on the store of an engine made for the data folder and returns the exit
// code. "list" is answered before the key check because it needs no key. Whatever gets past "get"
// is treated as "set", which holds because the option's own check admits only those three words.
int PrefsCommand(const std::string& action, const std::string& key, const CLI::App& cmd,
                 const std::string& dataDir, int intValue, float floatValue,
                 const std::string& textValue) {
  gl::Log::SetStderr(true);
  gl::EngineOptions eo;
  eo.dataDir = dataDir.empty() ? gl::DefaultDataDir() : dataDir;
  gl::Engine engine(eo);
  gl::PrefsStore& store = engine.prefs();
  std::error_code ec;
  // A store whose file is not open is still accepted when its values were read and a regular file
  // stands at its path, so they can be listed. If either is lacking the command stops here, rather
  // than showing an unreadable store as an empty one.
  if (!store.fileOpen() &&
      (!store.storedValuesRead() || !std::filesystem::is_regular_file(store.path(), ec))) {
    std::cerr << "gritline prefs: the store " << store.path() << " cannot be opened\n";
    return 1;
  }
  auto show = [](const gl::PrefValue& v) {
    if (auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) {
      char buf[32];
      // Nine significant digits are enough to bring any 32-bit float back exactly; 0.1f prints as
      // 0.100000001.
      std::snprintf(buf, sizeof buf, "%.9g", *f);
      return std::string(buf);
    }
    return std::get<std::string>(v);
  };
  if (action == "list") {
    for (auto& [k, v] : store.all())
      std::cout << k << '\t' << gl::PrefKindName(v) << '\t' << show(v) << '\n';
    return 0;
  }
  if (key.empty()) {
    std::cerr << "gritline prefs " << action << ": a KEY is needed\n";
    return gl::kExitBadArguments;
  }
  if (action == "get") {
    // Find gives null for a missing key, so a stored 0 or empty text is still printed as a value
    // and only a real absence exits with 1.
    const gl::PrefValue* v = store.Find(key);
    if (!v) {
      std::cerr << "no value under \"" << key << "\"\n";
      return 1;
    }
    std::cout << show(*v) << '\n';
    return 0;
  }
  // What counts is whether an option was given, not its value: 0 is both the starting value of the
  // number options and a value someone may want to store.
  int kinds = int(cmd.count("--int")) + int(cmd.count("--float")) + int(cmd.count("--text"));
  if (kinds != 1) {
    std::cerr << "gritline prefs set: give exactly one of --int, --float or --text\n";
    return gl::kExitBadArguments;
  }
  // SQLite stores a NaN as NULL, which other readers take for 0: a muted game from a typo.
  if (cmd.count("--float") && std::isnan(floatValue)) {
    std::cerr << "gritline prefs set: --float must be a number; NaN is not stored\n";
    return gl::kExitBadArguments;
  }
  // The value is wrapped in the kind it will be stored as, so the key is checked against that kind
  // too. Warnings do not stop the write that follows.
  for (const std::string& warning :
       KeyWarnings(key, cmd.count("--int")     ? gl::PrefValue(intValue)
                        : cmd.count("--float") ? gl::PrefValue(floatValue)
                                               : gl::PrefValue(textValue)))
    std::cerr << "gritline prefs set: warning: " << warning << '\n';
  if (cmd.count("--int")) store.SetInt(key, intValue);
  if (cmd.count("--float")) store.SetFloat(key, floatValue);
  if (cmd.count("--text")) store.SetString(key, textValue);
  // The result of the commit decides the exit code, so a calling script learns when the write
  // failed.
  if (!store.Commit()) return 1;
  return 0;
}

// A race the computer drives for the player, told as it goes; it stops at the finish.
int Demo(gl::HostOptions o, bool secondsGiven) {
  if (o.scene.empty()) o.scene = "DirtCircuit";
  // Ten minutes is only a ceiling: the listener below quits as soon as the narrator has finished.
  // The flag is passed in because o.seconds alone does not show whether the user set it.
  if (!secondsGiven) o.seconds = 600;
  o.autopilot = true;
  gl::Log::SetStderr(false);
  DemoNarrator narrator;
  bool noRace = false, told = false;
  // The listener holds references to this function's locals, so it must be taken off again before
  // they go out of scope; that happens right after the run.
  gl::Transcript::SetListener([&](const gl::Json& e) {
    // The first scene decides: a scene without a race has nothing to drive.
    if (!told && e.value("ev", "") == "scene") {
      told = true;
      // The test waits for the first "scene" event because the scene is loaded inside RunHeadless;
      // before that there is no race manager to look for.
      if (!RaceManager::instance) {
        noRace = true;
        gl::Application::Quit();
        return;
      }
      std::printf("Gritline demo: %s, the autopilot drives your car against the computer drivers\n",
                  o.scene.c_str());
    }
    // Drops events from before the first scene, and those that may still arrive between the
    // request to quit and the end of the run.
    if (!told || noRace) return;
    for (auto& line : narrator.OnEvent(e)) std::printf("%s\n", line.c_str());
    // Output to a pipe or file is buffered in blocks, so without the flush the story would arrive
    // in lumps instead of as the race goes.
    std::fflush(stdout);
    if (narrator.finished()) gl::Application::Quit();
  });
  int rc = gl::RunHeadless(o);
  gl::Transcript::SetListener(nullptr);
  if (noRace) {
    std::fprintf(stderr, "gritline --demo: the scene \"%s\" holds no race to drive\n",
                 o.scene.c_str());
    return gl::kExitBadArguments;
  }
  // A run can end well without a finish, for example when --seconds is short. That is told to the
  // user but leaves the exit code at success.
  if (rc == gl::kExitOk && !narrator.finished()) std::printf("(stopped before the finish)\n");
  return rc;
}

// Crashes, as asked, once the first scene is active, so the report has transcript lines to
// show: "signal" by a bad memory access, "exception" by an exception nothing catches.
void CrashOnFirstScene(const std::string& how) {
  // The text is captured by copy because this function returns long before the first scene event
  // calls the listener.
  gl::Transcript::SetListener([how](const gl::Json& e) {
    if (e.value("ev", "") != "scene") return;
    if (how == "exception") throw std::runtime_error("a crash the test asked for");
    std::raise(SIGSEGV);
  });
}

}  // namespace

// The order of the steps matters. Arguments and files are checked before anything is touched,
// --paths answers before the data folder is created or claimed, and types are registered before
// any engine is made. The claim comes before the store can be written, and the crash report is
// installed only once the folder is ours.
int main(int argc, char** argv) {
  CLI::App app{"Gritline: off-road racing against computer drivers"};
  app.set_version_flag("--version", std::string("gritline ") + GRITLINE_VERSION);
  gl::HostOptions o;
  bool headless = false, demo = false, hasWindow = false;
  std::string screenshot;
  app.add_flag("--headless", headless, "Run without a window");
  app.add_option("--scene", o.scene, "Start scene: a build-list name or a .scene.json file");
  app.add_option("--data-dir", o.dataDir, "Where the preference store lives");
  app.add_option("--seconds", o.seconds, "Headless: unscaled seconds to run")->check(Seconds());
  app.add_option("--dt", o.dt, "Headless: frame time in seconds")->check(FrameTime());
  app.add_option("--memory-every", o.memoryEvery,
                 "Headless: a \"memory\" transcript line (resident kB) every S game seconds")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--seed", o.seed, "Seed of the random generator");
  app.add_option("--input", o.input, "Headless: input script (JSON Lines)");
  app.add_option("--trace", o.trace, "Transcript categories, comma separated (all)");
  app.add_option("--transcript", o.transcript, "Headless: transcript file (JSON Lines)");
  app.add_option("--dump", o.dump, "Headless: write the final state of every object here");
  app.add_option("--assets", o.assetDir, "Asset folder (the build's own by default)");
  // A bare --autopilot drives at the car's own level; a name picks one.
  app.add_option("--autopilot", o.autopilotLevel,
                 "The computer drives the player's car, optionally at a level (Easy, Meduim, Hard)")
      ->expected(0, 1)
      ->check(CLI::IsMember({"", "Easy", "Meduim", "Hard"}));
  app.add_flag("--demo", demo,
               "Headless demo race on DirtCircuit under the autopilot, told on the console");
  app.add_option("--screenshot", screenshot, "Window host: write the last frame as PNG");
  // A screen shape to check a layout or a room at (21:9, 4:3) without resizing a window by hand.
  std::string windowSize;
  app.add_option("--window-size", windowSize,
                 "Window host: the window's size in pixels, WxH (1280x720)")
      ->check([](const std::string& v) {
        // The separator is read as a character so that it can be compared: 1280x720 fills all
        // three values and passes, 1280*720 also fills three but fails on x, and 1280 alone fills
        // only one.
        int w = 0, h = 0;
        char x = 0;
        return std::sscanf(v.c_str(), "%d%c%d", &w, &x, &h) == 3 && x == 'x' && w >= 64 &&
                       h >= 64 && w <= 8192 && h <= 8192
                   ? std::string()
                   : std::string("expected WxH, each from 64 to 8192 pixels");
      });
  app.add_flag("--has-window", hasWindow, "Exit 0 when this build can open a window");
  bool paths = false;
  app.add_flag("--paths", paths, "Print the asset and data folders this run would use, then exit");
  bool fullscreen = false, startupTime = false;
  app.add_flag("--fullscreen", fullscreen, "Start in full screen (F11 toggles)");
  app.add_flag("--startup-time", startupTime,
               "Window host: print the milliseconds from start-up to the first frame, then quit");

  CLI::App* prefs = app.add_subcommand("prefs", "Read and write the preference store");
  std::string action, key, text;
  int ival = 0;
  float fval = 0;
  prefs->add_option("action", action, "list, get or set")
      ->required()
      ->check(CLI::IsMember({"list", "get", "set"}));
  prefs->add_option("key", key, "The key");
  prefs->add_option("--int", ival, "Store a 32-bit integer");
  prefs->add_option("--float", fval, "Store a float");
  prefs->add_option("--text", text, "Store text");
  // Bound to the same field as the main command's option, so the folder may be given before or
  // after the word prefs.
  prefs->add_option("--data-dir", o.dataDir, "Where the preference store lives");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // exit prints the help, the version or the error. Help and version give 0 and stay a success;
    // CLI11's various error codes are folded into one.
    int rc = app.exit(e);
    return rc == 0 ? 0 : gl::kExitBadArguments;
  }
  // Counted rather than read from the level, since a bare --autopilot leaves that text empty.
  o.autopilot = app.count("--autopilot") > 0;
  if (std::string why = CheckFiles(o.input, screenshot); !why.empty()) {
    std::fprintf(stderr, "gritline: %s\n", why.c_str());
    return gl::kExitBadArguments;
  }
  if (paths) {
    std::printf("assets\t%s\t(%s)\n", gl::FindAssetDir(o.assetDir).c_str(),
                gl::AssetDirOrigin(o.assetDir).c_str());
    std::printf("data\t%s\n", (o.dataDir.empty() ? gl::DefaultDataDir() : o.dataDir).c_str());
    return 0;
  }
  RegisterAllTypes();
  // One game process per data folder; reading the store from the side is harmless.
  std::unique_ptr<gl::DataDirLock> claim;
  // A subcommand tests true once it was parsed. So "prefs list", "prefs get" and --has-window go
  // on without a claim, while "prefs set" and every way of playing need one.
  if (!hasWindow && !(*prefs && action != "set")) {
    std::string dir = o.dataDir.empty() ? gl::DefaultDataDir() : o.dataDir;
    std::error_code ec;
    // A first run may have no data folder yet, so it is made before it is claimed. The error code
    // keeps a failure from throwing here.
    std::filesystem::create_directories(dir, ec);
    claim = std::make_unique<gl::DataDirLock>(dir);
    if (claim->refused()) {
      std::string by = claim->holder() > 0 ? " (process " + std::to_string(claim->holder()) + ")"
                                           : std::string();
      std::fprintf(stderr,
                   "gritline: the data folder %s is in use by another Gritline%s; only one can "
                   "use it at a time, so nothing was started\n",
                   dir.c_str(), by.c_str());
      return gl::kExitFolderInUse;
    }
  }
  if (*prefs) return PrefsCommand(action, key, *prefs, o.dataDir, ival, fval, text);
  // The prefs command has returned by now, so an empty claim means --has-window, which only asks a
  // question and gets no crash report.
  if (claim) {
    gl::InstallCrashReport(o.dataDir.empty() ? gl::DefaultDataDir() : o.dataDir);
    // Only the crash-report tests set this: they crash a child on purpose to find its report.
    if (const char* how = std::getenv("GRITLINE_CRASH_TEST")) CrashOnFirstScene(how);
  }
  if (hasWindow) {
    std::string why;
    if (gl::CanOpenWindow(&why)) return 0;
    std::fprintf(stderr, "gritline: no window: %s\n", why.c_str());
    return 1;
  }
  // Tested before --headless, so giving both flags runs the demo.
  if (demo) return Demo(o, app.count("--seconds") > 0);
  if (headless) return gl::RunHeadless(o);
  gl::WindowOptions w;
  w.screenshot = screenshot;
  w.fullscreen = fullscreen;
  w.startupTime = startupTime;
  // The option's check has already passed this text, so the result is not tested again. Without
  // the option the sizes set by WindowOptions stand.
  if (!windowSize.empty()) std::sscanf(windowSize.c_str(), "%dx%d", &w.width, &w.height);
  // A screenshot without --seconds ends after one second, so the last frame, the one written,
  // comes without anyone closing the window.
  if (!screenshot.empty() && !app.count("--seconds")) o.seconds = 1;
#ifdef __EMSCRIPTEN__
  // The page: one frame per animation callback; main returns and the page plays on.
  return gl::RunBrowser(o, w);
#else
  return gl::RunWindow(o, w);
#endif
}
