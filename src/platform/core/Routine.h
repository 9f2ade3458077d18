#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace gl {

class AsyncOperation;

// What a suspended routine waits for.
struct Wait {
  enum class Kind { NextFrame, Seconds, Realtime, EndOfFrame, Until, Operation, Routine };
  Kind kind = Kind::NextFrame;
  double until = 0;                     // Seconds: game time; Realtime: real time
  int64_t frame = 0;                    // the frame the wait began; it never ends on that frame
  std::function<bool()> condition;      // Until
  std::shared_ptr<AsyncOperation> op;   // Operation
  uint64_t routine = 0;                 // Routine: id of the routine waited for
  uint64_t seq = 0;                     // order in which waits began
};

// Awaitables: co_await WaitForSeconds{3};
struct WaitForSeconds {
  double seconds;
};
struct WaitForSecondsRealtime {
  double seconds;
};
struct NextFrame {};
struct WaitForEndOfFrame {};
struct WaitUntil {
  std::function<bool()> condition;
};
struct WaitWhile {
  std::function<bool()> condition;
};

// A handle to a started routine; awaitable, to wait for it to finish.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

// The return type of a routine. Owned by the component that starts it.
class Routine {
 public:
  struct promise_type {
    Wait wait;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    struct Suspend {
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    Suspend await_transform(WaitForSeconds w);
    Suspend await_transform(WaitForSecondsRealtime w);
    Suspend await_transform(NextFrame);
    Suspend await_transform(WaitForEndOfFrame);
    Suspend await_transform(WaitUntil w);
    Suspend await_transform(WaitWhile w);
    Suspend await_transform(const std::shared_ptr<AsyncOperation>& op);
    Suspend await_transform(RoutineHandle h);
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = o.handle_;
      o.handle_ = nullptr;
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  std::coroutine_handle<promise_type> release() {
    auto h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  std::coroutine_handle<promise_type> handle_;
};

}  // namespace gl
