#include "platform/host/StartupClock.h"

#include <chrono>

namespace gl {

namespace {
// Set while the program's statics are made, before main.
const std::chrono::steady_clock::time_point kStart = std::chrono::steady_clock::now();
}  // namespace

double MsSinceStartup() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kStart)
      .count();
}

}  // namespace gl
