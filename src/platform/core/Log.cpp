/*
 * Sends each log line to the calling thread's innermost hold if there is one, otherwise to stderr
 * and the sinks in one process-wide state. Captures are sinks that store lines. Held lines reach
 * the sinks only when replayed through the same write path.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <map>

namespace gl {
namespace {
struct LogState {
  bool enabled = true;
  bool toStderr = true;
  int nextId = 1;
  std::map<int, Log::Sink> sinks;
};
LogState& State() {
  static LogState s;
  return s;
}
thread_local std::vector<LogHold::Line>* held = nullptr;
}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view msg) {
  // Comes before the enabled check, so that switch applies at replay, not when the line is held.
  if (held) {
    held->push_back({level, std::string(msg)});
    return;
  }
  LogState& s = State();
  if (!s.enabled) return;
  std::string line(msg);
  if (s.toStderr) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), line.c_str());
  // Copy so a sink may add or remove sinks while it runs.
  auto sinks = s.sinks;
  for (auto& [id, sink] : sinks) sink(level, line);
}

void Log::SetEnabled(bool on) { State().enabled = on; }
bool Log::Enabled() { return State().enabled; }
int Log::AddSink(Sink sink) {
  // Ids count up from 1 and are not reused, so sinks run in the order they were added.
  int id = State().nextId++;
  State().sinks[id] = std::move(sink);
  return id;
}
void Log::RemoveSink(int id) { State().sinks.erase(id); }
void Log::SetStderr(bool on) { State().toStderr = on; }

// Holds nest per thread: each restores the one before it, so destroy them in reverse order on the
// thread that made them.
LogHold::LogHold() : outer_(held) { held = &lines_; }
LogHold::~LogHold() { held = outer_; }
void LogHold::Write(const std::vector<Line>& lines) {
  for (const Line& l : lines) Log::Write(l.level, l.msg);
}

LogCapture::LogCapture() {
  id_ = Log::AddSink([this](LogLevel l, const std::string& m) { lines_.push_back({l, m}); });
}
LogCapture::~LogCapture() { Log::RemoveSink(id_); }
bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }
// Counts matching lines, not occurrences: "a" in "banana" adds 1.
int LogCapture::Count(std::string_view fragment) const {
  int n = 0;
  for (auto& l : lines_)
    if (l.msg.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace gl
