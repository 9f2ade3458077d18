#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gl {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

// The engine log. Lines go to every sink while logging is enabled; the switch drops them all.
class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  static void Info(std::string_view msg) { Write(LogLevel::Info, msg); }
  static void Warning(std::string_view msg) { Write(LogLevel::Warning, msg); }
  static void Error(std::string_view msg) { Write(LogLevel::Error, msg); }
  static void Write(LogLevel level, std::string_view msg);

  static void SetEnabled(bool on);
  static bool Enabled();

  // Returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  static void SetStderr(bool on);
};

// Collects every line written while it lives; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    LogLevel level;
    std::string msg;
  };
  const std::vector<Line>& lines() const { return lines_; }
  bool Contains(std::string_view fragment) const;
  int Count(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  int id_;
  std::vector<Line> lines_;
};

// Holds the lines that a worker thread writes while it lives, so that the main thread can write
// them when it takes the work over: sinks (the transcript among them) are the main thread's,
// and a line belongs to the frame that uses the work, not to when the worker ran.
class LogHold {
 public:
  struct Line {
    LogLevel level;
    std::string msg;
  };
  LogHold();
  ~LogHold();
  LogHold(const LogHold&) = delete;
  LogHold& operator=(const LogHold&) = delete;
  std::vector<Line> Take() { return std::move(lines_); }
  // Writes held lines to the log, on the calling thread.
  static void Write(const std::vector<Line>& lines);

 private:
  std::vector<Line> lines_;
  std::vector<Line>* outer_;
};

}  // namespace gl
