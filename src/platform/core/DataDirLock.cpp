/*
 * Claims the folder with a write lock that does not wait, held for as long as the descriptor stays
 * open.
 */
#include "platform/core/DataDirLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace gl {

DataDirLock::DataDirLock(const std::string& dir) {
#ifndef __EMSCRIPTEN__  // a browser tab is its own single process
  if (dir.empty()) return;
  fd_ = ::open((dir + "/prefs.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) return;
  struct flock want = {};
  want.l_type = F_WRLCK;
  want.l_whence = SEEK_SET;
  if (::fcntl(fd_, F_SETLK, &want) == 0) return;
  if (errno == EACCES || errno == EAGAIN) {
    struct flock who = want;
    // The holder may let go between the two calls; -1 still counts as refused, since only 0 means
    // free.
    holder_ = ::fcntl(fd_, F_GETLK, &who) == 0 && who.l_type != F_UNLCK ? who.l_pid : -1;
  }
  ::close(fd_);
  fd_ = -1;
#else
  (void)dir;
#endif
}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace gl
