#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "app/AllTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Transcript.h"
#include "platform/serialize/SceneIO.h"
#include "support/TestTempRoot.h"

// A headless engine for a test: a fresh temporary data directory, a fixed frame time and
// the transcript captured in memory.
class EngineHarness {
 public:
  explicit EngineHarness(gl::EngineOptions o = {}, bool tempData = false) {
    RegisterAllTypes();
    if (tempData && o.dataDir.empty()) o.dataDir = MakeTempDir();
    dataDir = o.dataDir;
    o.captureTranscript = true;
    engine = std::make_unique<gl::Engine>(o);
  }

  // A fresh folder inside this test process's own temporary folder, which goes when the
  // process ends: a suite of hundreds of processes, run again and again, otherwise leaves a
  // folder per test behind until the disk runs out.
  static std::string MakeTempDir() {
    std::string tmpl = (ProcessTempRoot() / "XXXXXX").string();
    char* d = mkdtemp(tmpl.data());
    return d ? std::string(d) : std::string();
  }

  void Frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) engine->Frame(dt, dt);
  }
  // Loads a scene from JSON text as the active scene.
  bool LoadSceneText(const std::string& json, const std::string& name = "Test") {
    std::string file = MakeTempDir() + "/" + name + ".scene.json";
    FILE* f = std::fopen(file.c_str(), "w");
    std::fputs(json.c_str(), f);
    std::fclose(f);
    return engine->LoadFirstScene(file);
  }
  int CountEvents(const std::string& ev) const {
    int n = 0;
    for (auto& e : gl::Transcript::Captured()) n += e["ev"] == ev;
    return n;
  }

  std::string dataDir;
  std::unique_ptr<gl::Engine> engine;
};
