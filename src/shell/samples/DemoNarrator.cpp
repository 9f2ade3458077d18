#include "shell/samples/DemoNarrator.h"

#include <cmath>
#include <cstdio>

namespace {

// "1  Petra\n2  Zora" as "1 Petra, 2 Zora".
std::string OneLine(const std::string& standings) {
  std::string out;
  bool space = false;
  for (char c : standings) {
    if (c == '\n') {
      out += ", ";
      space = false;
    } else if (c == ' ') {
      space = true;
    } else {
      if (space && !out.empty() && out.back() != ' ') out += ' ';
      space = false;
      out += c;
    }
  }
  return out;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::string DemoNarrator::Clock(double seconds) {
  int tenths = static_cast<int>(std::lround(std::max(0.0, seconds) * 10));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%2d:%02d.%d", tenths / 600, tenths / 10 % 60, tenths % 10);
  return buf;
}

std::vector<std::string> DemoNarrator::OnEvent(const gl::Json& e) {
  std::vector<std::string> out;
  const std::string ev = e.value("ev", "");
  const double t = e.value("t", 0.0);
  auto say = [&](const std::string& what) { out.push_back(Clock(t) + "  " + what); };
  const double kOrderEvery = 5.0;
  if (ev == "scene") {
    say("track " + e.value("name", std::string("?")));
  } else if (ev == "race") {
    const std::string state = e.value("state", "");
    if (state == "Complete" || state == "KnockedOut") {
      if (!order_.empty()) say("final order: " + order_);
      say(state == "Complete" ? "race complete" : "knocked out");
      finished_ = true;
    } else if (state == "Paused") {
      say("paused");
    }
  } else if (ev == "text") {
    const std::string path = e.value("path", ""), value = e.value("value", "");
    if (EndsWith(path, "CountdownText") && !value.empty()) {
      say(value);
      if (value.find("GO") != std::string::npos) racing_ = true;
    } else if (EndsWith(path, "FinishedText") || EndsWith(path, "/Lap") || EndsWith(path, "/BestLap") ||
               EndsWith(path, "MessageText") || EndsWith(path, "RewardCurrency")) {
      // The HUD's own words for laps, best laps, messages and the reward, each time they change
      // to something (a blank best lap is no news).
      if (!value.empty() && value.find("--:--") == std::string::npos && said_[path] != value) say(value);
      said_[path] = value;
    } else if (EndsWith(path, "/Results") && !value.empty()) {
      say("results: " + OneLine(value));
    } else if (EndsWith(path, "Standings") && !value.empty()) {
      order_ = OneLine(value);
      if (racing_ && order_ != printedOrder_ && t - lastOrderAt_ >= kOrderEvery) {
        say("order: " + order_);
        printedOrder_ = order_;
        lastOrderAt_ = t;
      }
    }
  }
  return out;
}
