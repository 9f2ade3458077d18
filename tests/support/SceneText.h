#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Json.h"

namespace testsupport {

// Writes a scene to the test's temporary folder and returns its file, so tests can keep a
// small scene next to their assertions and load it the way the game loads scene files.
// The file name carries the test's name and the process id, as ctest runs tests in parallel.
inline std::string WriteScene(const std::string& name, const std::vector<gl::Json>& objects) {
  const auto* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string file = testing::TempDir() + name + "_" + (test ? test->name() : "") + "_" +
                     std::to_string(getpid()) + ".scene.json";
  gl::Json scene = {{"name", name}, {"objects", gl::Json(objects)}};
  std::ofstream(file) << scene.dump(2);
  return file;
}

inline void RunFrames(gl::Engine& e, int frames, double dt = 1.0 / 60) {
  for (int i = 0; i < frames; ++i) e.Frame(dt, dt);
}

}  // namespace testsupport
