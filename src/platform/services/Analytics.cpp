/*
 * Events collect in a list in memory, and Flush appends the part from written_ onward to the file,
 * so that index alone separates what is on disk from what still waits. The constructor takes its
 * session number from the file's last line before this run writes anything. Flush puts that number
 * on each line, which is how the next run counts on.
 */
#include "platform/services/Analytics.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transcript.h"
#include "platform/serialize/SceneIO.h"

namespace gl {
// Only the tail is read, so a long history costs nothing at start-up.
int Analytics::LastSession(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) return 0;
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  // A 10000-byte file is read from byte 5904. The cut may fall inside a line, which matters only
  // when the last line itself is longer than the tail: its remainder then fails to parse and the
  // count restarts.
  std::streamoff from = size > 4096 ? size - 4096 : 0;
  in.seekg(from);
  std::string tail((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r')) tail.pop_back();
  size_t nl = tail.rfind('\n');
  std::string last = nl == std::string::npos ? tail : tail.substr(nl + 1);
  // A line nested too deeply becomes a discarded value without being parsed. With exceptions off a
  // syntax error gives the same value, so both end at the warning below.
  Json j = JsonNestingDepth(last) > kMaxJsonDepth ? Json(Json::value_t::discarded)
                                                  : Json::parse(last, nullptr, false);
  if (j.is_object() && j.contains("session") && j["session"].is_number_integer()) {
    // The next session is this one plus one; at the largest int there is no next, so the
    // count starts again rather than overflowing.
    if (j["session"].is_number_unsigned()
            ? j["session"].get<uint64_t>() < uint64_t(INT32_MAX)
            : j["session"].get<int64_t>() >= 0 && j["session"].get<int64_t>() < INT32_MAX)
      return int(j["session"].get<int64_t>());
    Log::Warning(path + ": the last session number " + DumpJson(j["session"]) +
                 " is out of range; sessions restart at 1");
    return 0;
  }
  if (!last.empty())
    Log::Warning(path + ": the last line is not an analytics event; sessions restart at 1");
  return 0;
}

void Analytics::LogEvent(const std::string& name) { Get().Send(name); }
Analytics& Analytics::Get() { return Engine::Current()->Service<Analytics>(); }

Analytics::Analytics() {
  const std::string& dir = Application::dataPath();
  if (dir.empty()) return;
  path_ = dir + "/analytics.jsonl";
  session_ = LastSession(path_) + 1;
}

Analytics::~Analytics() { Flush(); }

void Analytics::Send(const std::string& name) {
  // Rounds to whole microseconds: 1.23456789 is kept as 1.234568.
  sent_.push_back({name, std::round(Time::realtimeAsDouble() * 1e6) / 1e6});
  Transcript::Emit("analytics", {{"name", name}});
}

bool Analytics::Flush() {
  if (path_.empty() || written_ == sent_.size()) return true;
  std::string text;
  for (size_t i = written_; i < sent_.size(); ++i) {
    Json line = {{"name", sent_[i].name}, {"time", sent_[i].time}, {"session", session_}};
    text += DumpJson(line);
    text += '\n';
  }
  FILE* f = std::fopen(path_.c_str(), "ab");
  bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose comes first in the condition so that the file is closed even after a short write. Its
  // result counts because buffered bytes may only fail to reach the disk here.
  if (f) ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    if (!failureLogged_)
      Log::Error("Analytics: cannot write " + path_ + "; " + std::to_string(unwritten()) +
                 " event(s) kept in memory and retried");
    failureLogged_ = true;
    return false;
  }
  // Moves only after the whole batch was accepted, so after a failure the next Flush starts again
  // from the same event.
  written_ = sent_.size();
  failureLogged_ = false;
  return true;
}

}  // namespace gl
