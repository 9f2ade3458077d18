#include "platform/core/Transcript.h"

#include <cmath>
#include <sstream>

#include "platform/core/Time.h"

namespace gl {
namespace {
struct TranscriptState {
  FILE* file = nullptr;
  bool capture = false;
  std::function<void(const Json&)> listener;
  bool all = true;
  std::set<std::string> categories;
  std::vector<Json> captured;
};
TranscriptState& S() {
  static TranscriptState s;
  return s;
}
}  // namespace

bool Transcript::Active() { return S().file || S().capture || S().listener; }

void Transcript::Emit(const std::string& ev, Json fields) {
  TranscriptState& s = S();
  bool kept = s.all || s.categories.count(ev);
  if (!s.listener && (!kept || (!s.file && !s.capture))) return;
  Json line = Json::object();
  line["f"] = Time::frameCount();
  // Rounded so that transcripts compare equal across runs and compilers.
  auto round6 = [](double v) { return std::round(v * 1e6) / 1e6; };
  line["t"] = round6(Time::timeAsDouble());
  line["rt"] = round6(Time::realtimeAsDouble());
  line["ev"] = ev;
  if (fields.is_object())
    for (auto& [k, v] : fields.items()) line[k] = v;
  if (s.listener) s.listener(line);
  if (!kept) return;
  if (s.file) {
    std::string text = DumpJson(line);
    std::fputs(text.c_str(), s.file);
    std::fputc('\n', s.file);
  }
  if (s.capture) s.captured.push_back(std::move(line));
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
  S().capture = on;
  if (!on) S().captured.clear();
}
const std::vector<Json>& Transcript::Captured() { return S().captured; }
void Transcript::SetListener(std::function<void(const Json&)> listener) { S().listener = std::move(listener); }
void Transcript::ClearCaptured() { S().captured.clear(); }
void Transcript::Flush() {
  if (S().file) std::fflush(S().file);
}

}  // namespace gl
