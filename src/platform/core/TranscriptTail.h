#pragma once
#include <string>

namespace gl {

// The last transcript lines of the run, kept in memory whatever the trace writes to a file: a
// crash report ends with them, and the developers' inspector shows them. The lines sit in fixed
// buffers, so a crash handler reads them without allocating; a longer line is cut.
class TranscriptTail {
 public:
  static constexpr int kLines = 48;
  static constexpr int kLineBytes = 400;

  // Off by default: the tests and tools that do not ask for it pay nothing.
  static void Keep(bool on);
  static bool kept();
  static void Record(const std::string& line);
  static void Clear();
  // Oldest first. `visit` gets a NUL-terminated line; safe to call from a signal handler.
  template <class Visit>
  static void ForEach(Visit visit) {
    int n = count();
    for (int i = 0; i < n; ++i) visit(line(i));
  }
  static int count();
  // i = 0 is the oldest kept line.
  static const char* line(int i);
};

}  // namespace gl
