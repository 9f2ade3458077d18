#pragma once
#include <string>

namespace gl {

// Keeps a second game process off a data folder. Each process works from its own copy of the
// store in memory and writes it back whole, so two of them on one folder would write over each
// other's purchases. The claim is a record lock on "prefs.lock" in the folder, which the system
// drops when the process ends, however it ends; a lock file left behind claims nothing.
class DataDirLock {
 public:
  explicit DataDirLock(const std::string& dir);
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  // False only when another process holds the folder. A folder where no lock file can be made
  // (read-only, or not a folder) is not refused here: the store reports what is wrong with it.
  bool refused() const { return holder_ != 0; }
  // The process that holds the folder (0 when it is not held by another).
  long holder() const { return holder_; }

 private:
  int fd_ = -1;
  long holder_ = 0;
};

}  // namespace gl
