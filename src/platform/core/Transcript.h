#pragma once
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/Json.h"
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace gl {

// The headless transcript: one JSON object per line with the frame, game time, real time and
// the event. Components add their own events through Emit.
class Transcript {
 public:
  static bool Active();
  // Adds an event; `fields` are merged after f, t, rt and ev.
  static void Emit(const std::string& ev, Json fields = Json::object());

  // Categories to keep ("all" keeps everything). Comma separated.
  static void SetTrace(const std::string& categories);
  static bool OpenFile(const std::string& path);
  static void Close();
  // Keeps the running engine's events in memory (tests read them back); what is kept ends
  // with the engine. While no engine runs nothing is kept and nothing is read back.
  static void SetCapture(bool on);
  static const std::vector<Json>& Captured();
  static void ClearCaptured();
  static void Flush();
  // Sees every event, whatever the trace keeps (a console narration of a run); null to stop.
  static void SetListener(std::function<void(const Json&)> listener);
};

}  // namespace gl
