#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/core/Json.h"

// Turns the transcript of a demo race into lines a person can follow on a console: the
// countdown, laps, the order of the field as it changes (at most every few seconds), the HUD's
// messages and best laps, the finish, the results and the final order.
class DemoNarrator {
 public:
  // The lines this event adds (often none).
  std::vector<std::string> OnEvent(const gl::Json& event);
  // The race is over: the host may stop.
  bool finished() const { return finished_; }

  static std::string Clock(double seconds);

 private:
  bool racing_ = false, finished_ = false;
  double lastOrderAt_ = -1e9;
  std::string order_, printedOrder_;
  std::map<std::string, std::string> said_;
  // The results table's cells by row path and column name.
  std::map<std::string, std::map<std::string, std::string>> rows_;
};
