#pragma once
#include <chrono>
#include <future>
#include <utility>

namespace gl {

// Work done off the frame (reading and parsing a file): on a worker thread where there are
// threads; in a browser page, which has one, the work runs when its result is first asked for.
// Callers hand results over on a fixed frame either way, so a run plays the same on both.
template <class F, class... Args>
auto RunTask(F&& work, Args&&... args) {
#ifdef __EMSCRIPTEN__
  constexpr auto kPolicy = std::launch::deferred;
#else
  constexpr auto kPolicy = std::launch::async;
#endif
  return std::async(kPolicy, std::forward<F>(work), std::forward<Args>(args)...);
}

// Whether asking for the result now would not wait on another thread: true once a worker is
// done, and always for work that runs when asked.
template <class T>
bool TaskDone(const std::future<T>& task) {
  return task.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
}

}  // namespace gl
