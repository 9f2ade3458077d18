#include "shell/samples/DemoNarrator.h"

#include <algorithm>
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
    } else if (EndsWith(path, "FinishedText") || EndsWith(path, "/Lap") ||
               EndsWith(path, "/BestLap") || EndsWith(path, "MessageText") ||
               EndsWith(path, "RewardCurrency")) {
      // The HUD's own words for laps, best laps, messages and the reward, each time they change
      // to something (a blank best lap is no news).
      // A two-line message (a new best over its lap time) reads as one line on the console.
      std::string line = value;
      std::replace(line.begin(), line.end(), '\n', ' ');
      if (!value.empty() && value.find("--:--") == std::string::npos && said_[path] != value)
        say(line);
      said_[path] = value;
    } else if (size_t cell = path.rfind('/');
               path.find("/Results/Row") != std::string::npos && cell != std::string::npos) {
      // A results row is told once its result is in (the HUD writes the result last), so a
      // racer still on the road waits until it crosses the line.
      std::map<std::string, std::string>& row = rows_[path.substr(0, cell)];
      std::string column = path.substr(cell + 1);
      row[column] = value;
      if (column == "Result" && !value.empty() && value.find("--:--") == std::string::npos)
        say("results: " + row["Place"] + " " + row["Name"] + " " + value + " " + row["Prize"]);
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
