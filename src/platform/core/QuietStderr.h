#pragma once
#include <fcntl.h>
#include <unistd.h>

namespace gl {

// Sends the process's stderr to /dev/null while it lives. System libraries that SDL probes
// (ALSA, the Wayland and D-Bus clients) print their own lines when a device or service is
// missing; the engine reports the outcome itself, once, through its log.
class QuietStderr {
 public:
  QuietStderr() {
    saved_ = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace gl
