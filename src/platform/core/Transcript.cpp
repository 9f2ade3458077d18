/*
 * Turns events into JSON objects stamped with frame and times, then hands them to the tail, the
 * listener, the open file and the running engine's capture, in that order. The trace categories
 * filter all of these except the listener. File, listener and categories are process-wide, while
 * captured events live in the engine's state.
 */
#include "platform/core/Transcript.h"

#include <cmath>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/TranscriptTail.h"

namespace gl {
namespace {
// Where the host writes the transcript and what it keeps: set once for the whole run.
struct TranscriptState {
  FILE* file = nullptr;
  std::function<void(const Json&)> listener;
  bool all = true;
  std::set<std::string> categories;
};
TranscriptState& S() {
  static TranscriptState s;
  return s;
}

struct Capture {
  std::vector<Json> captured;
};
// The running engine's capture, when it keeps one.
Capture* Captures() {
  Engine* engine = Engine::Current();
  return engine ? engine->State<std::unique_ptr<Capture>>().get() : nullptr;
}
}  // namespace

bool Transcript::Active() {
  // The trace filter is not consulted, so true does not promise that a particular event will be
  // kept.
  return S().file || Captures() || S().listener || TranscriptTail::kept();
}

void Transcript::Emit(const std::string& ev, Json fields) {
  TranscriptState& s = S();
  Capture* capture = Captures();
  bool kept = s.all || s.categories.count(ev);
  bool tail = TranscriptTail::kept();
  // Leaves before building any JSON when nothing would receive it: no listener, no tail, and
  // either a filtered category or neither file nor capture.
  if (!s.listener && !tail && (!kept || (!s.file && !capture))) return;
  Json line = Json::object();
  line["f"] = Time::frameCount();
  // Rounded so that transcripts compare equal across runs and compilers.
  auto round6 = [](double v) { return std::round(v * 1e6) / 1e6; };
  line["t"] = round6(Time::timeAsDouble());
  line["rt"] = round6(Time::realtimeAsDouble());
  line["ev"] = ev;
  // Merged last, so a field named "t" replaces the time stamp.
  if (fields.is_object())
    for (auto& [k, v] : fields.items()) line[k] = v;
  std::string text;
  // Serialized once for both file and tail; the listener and the capture take the object itself.
  if (kept && (s.file || tail)) text = DumpJson(line);
  // Kept before the listener sees the event, so a crash the event causes is in the tail too.
  if (kept && tail) TranscriptTail::Record(text);
  if (s.listener) s.listener(line);
  if (!kept) return;
  if (s.file) {
    std::fputs(text.c_str(), s.file);
    std::fputc('\n', s.file);
  }
  // Moves the line away, so this has to stay the last use of it.
  if (capture) capture->captured.push_back(std::move(line));
}

void Transcript::SetTrace(const std::string& categories) {
  TranscriptState& s = S();
  s.categories.clear();
  s.all = false;
  std::stringstream in(categories);
  std::string item;
  while (std::getline(in, item, ',')) {
    if (item == "all") s.all = true;
    if (!item.empty()) s.categories.insert(item);
  }
  // An empty list, or one of commas alone, keeps everything; "log,store" keeps just those two.
  if (s.categories.empty()) s.all = true;
}

bool Transcript::OpenFile(const std::string& path) {
  Close();
  S().file = std::fopen(path.c_str(), "w");
  return S().file != nullptr;
}

void Transcript::Close() {
  if (S().file) std::fclose(S().file);
  S().file = nullptr;
}

void Transcript::SetCapture(bool on) {
  Engine* engine = Engine::Current();
  if (!engine) return;
  // Switching on twice keeps the events already captured; switching off drops them.
  auto& capture = engine->State<std::unique_ptr<Capture>>();
  if (!on)
    capture.reset();
  else if (!capture)
    capture = std::make_unique<Capture>();
}
const std::vector<Json>& Transcript::Captured() {
  static const std::vector<Json> none;
  Capture* capture = Captures();
  return capture ? capture->captured : none;
}
void Transcript::SetListener(std::function<void(const Json&)> listener) {
  S().listener = std::move(listener);
}
void Transcript::ClearCaptured() {
  if (Capture* capture = Captures()) capture->captured.clear();
}
void Transcript::Flush() {
  if (S().file) std::fflush(S().file);
}

}  // namespace gl
