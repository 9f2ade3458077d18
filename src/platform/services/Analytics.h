#pragma once
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace gl {

// The analytics service: events by name, kept in order and appended to analytics.jsonl in the
// data directory at the end of the frame they were sent in, one object per line with the name,
// the real time since start and this run's session number. Sending never fails for the caller:
// a write error is logged once and the events stay in memory until a later frame can write them.
class Analytics : public Subsystem {
 public:
  struct Event {
    std::string name;
    double time;  // real seconds since start
  };

  // Sends one event through the running engine's service.
  static void LogEvent(const std::string& name);
  static Analytics& Get();
  // The session number of the last line of an earlier run's file, 0 when there is none or it
  // cannot be continued from.
  static int LastSession(const std::string& path);

  Analytics();
  ~Analytics() override;

  void Send(const std::string& name);
  // Every event of this run, in the order sent.
  const std::vector<Event>& sent() const { return sent_; }
  // Events not yet written to the file.
  size_t unwritten() const { return sent_.size() - written_; }
  int session() const { return session_; }
  const std::string& path() const { return path_; }

  void EndOfFrame() override { Flush(); }
  // Appends what is unwritten; false (and one log line per failing stretch) when it cannot.
  bool Flush();

 private:
  std::string path_;  // empty: no data directory, events stay in memory
  int session_ = 1;
  std::vector<Event> sent_;
  size_t written_ = 0;
  bool failureLogged_ = false;
};

}  // namespace gl
