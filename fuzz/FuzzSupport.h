#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/AllTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

// What every fuzz target shares: one headless engine for the whole run (a fresh one per input
// would cost more than the load being tested), a scratch folder, and a quiet log whose lines
// are still built, so the code that names faults runs too.
namespace fuzz {

inline std::string ScratchDir() {
  static std::string dir = [] {
    // On a memory file system when there is one: the store target writes and syncs a file a run.
    std::string t = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/gritline-fuzz-XXXXXX"
                                                              : "/tmp/gritline-fuzz-XXXXXX";
    char* d = mkdtemp(t.data());
    return d ? std::string(d) : std::string("/tmp");
  }();
  return dir;
}

// Never destroyed: at exit the audio and other statics it leans on are already gone.
inline gl::Engine& SharedEngine() {
  static gl::Engine* engine = [] {
    gl::Log::SetStderr(false);
    RegisterAllTypes();
    gl::EngineOptions o;
    o.dataDir = ScratchDir();
    o.seed = 1;
    return new gl::Engine(o);
  }();
  return *engine;
}

inline std::string Text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

inline std::string WriteScratch(const std::string& name, const std::string& text) {
  std::string path = ScratchDir() + "/" + name;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  return path;
}

}  // namespace fuzz
