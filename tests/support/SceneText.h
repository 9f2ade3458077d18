#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Json.h"
#include "support/TestTempRoot.h"

namespace testsupport {

// Writes a scene to the test process's temporary folder and returns its file, so tests can keep
// a small scene next to their assertions and load it the way the game loads scene files.
inline std::string WriteScene(const std::string& name, const std::vector<gl::Json>& objects) {
  const auto* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string file =
      (ProcessTempRoot() / (name + "_" + (test ? test->name() : "") + ".scene.json")).string();
  gl::Json scene = {{"name", name}, {"objects", gl::Json(objects)}};
  std::ofstream(file) << scene.dump(2);
  return file;
}

inline void RunFrames(gl::Engine& e, int frames, double dt = 1.0 / 60) {
  for (int i = 0; i < frames; ++i) e.Frame(dt, dt);
}

}  // namespace testsupport
