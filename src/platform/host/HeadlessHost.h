#pragma once
#include <string>

#include "platform/core/Engine.h"

namespace gl {

struct HostOptions {
  std::string scene;       // build-list name or .scene.json path; empty: build 0
  double seconds = 10;     // unscaled seconds to run
  double dt = 1.0 / 60.0;  // frame time
  uint64_t seed = 0;
  std::string input;  // input script
  std::string trace = "all";
  std::string transcript;  // JSON Lines file
  std::string dump;        // final state
  std::string dataDir;
  std::string assetDir;
  bool autopilot = false;
  std::string autopilotLevel;  // empty: the car's own
  double memoryEvery = 0;      // game seconds between "memory" transcript lines; 0: none
};

// Exit codes of the command.
constexpr int kExitOk = 0;
constexpr int kExitBadArguments = 2;
constexpr int kExitSceneFailed = 3;
constexpr int kExitFolderInUse = 4;  // another game process holds the data folder

// Runs the game without a window: simulated real time, fixed frames, a seed. Returns the
// command's exit code.
int RunHeadless(const HostOptions& options);

// The process's resident memory in kilobytes, or -1 where it cannot be read.
long ResidentKilobytes();

// The data directory: $XDG_DATA_HOME/gritline, else ~/.local/share/gritline on a Linux
// desktop (where players' saves have always been); elsewhere the platform's own place for an
// application's data (SDL_GetPrefPath).
std::string DefaultDataDir();

// The engine settings both hosts start from.
EngineOptions EngineOptionsFor(const HostOptions& options, bool headless);

// Stops the run cleanly (committing the store) on SIGINT and SIGTERM.
void InstallQuitSignals();
bool QuitSignalled();

// Tells on stderr why the run could not start: the start scene and the asset folder it was
// looked for in.
void ReportStartFailure(const std::string& start, const std::string& assetDir);

}  // namespace gl
