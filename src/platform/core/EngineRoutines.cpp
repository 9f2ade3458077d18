// The engine's routines and delayed calls: what a routine waits for, when it resumes, and
// the calls made after a delay or at a rate.
#include "platform/core/Engine.h"

namespace gl {
namespace {
// Orders end-of-frame waits: a routine that waits for the end of the frame during the
// end-of-frame pass waits for the next frame's end.
uint64_t g_waitSeq = 0;
}  // namespace

// Awaitables of the routine promise: each records what the routine waits for.
using Promise = Routine::promise_type;
// Stamps the wait with the current frame, which keeps most kinds from ending in the frame they
// began, and with a rising number that orders end-of-frame waits.
static Wait MakeWait(Wait::Kind kind) {
  Wait w;
  w.kind = kind;
  w.frame = Engine::Current() ? Engine::Current()->time().frameCount : 0;
  w.seq = ++g_waitSeq;
  return w;
}
Promise::Suspend Promise::await_transform(WaitForSeconds s) {
  wait = MakeWait(Wait::Kind::Seconds);
  wait.until = Engine::Current()->time().time + s.seconds;
  return {};
}
Promise::Suspend Promise::await_transform(WaitForSecondsRealtime s) {
  wait = MakeWait(Wait::Kind::Realtime);
  // Measured on the real clock, so the wait runs on while timeScale is 0, unlike WaitForSeconds.
  wait.until = Engine::Current()->time().realtime + s.seconds;
  return {};
}
Promise::Suspend Promise::await_transform(NextFrame) {
  wait = MakeWait(Wait::Kind::NextFrame);
  return {};
}
Promise::Suspend Promise::await_transform(WaitForEndOfFrame) {
  wait = MakeWait(Wait::Kind::EndOfFrame);
  return {};
}
Promise::Suspend Promise::await_transform(WaitUntil u) {
  wait = MakeWait(Wait::Kind::Until);
  wait.condition = std::move(u.condition);
  return {};
}
Promise::Suspend Promise::await_transform(WaitWhile u) {
  wait = MakeWait(Wait::Kind::Until);
  auto c = std::move(u.condition);
  wait.condition = [c] { return !c(); };
  return {};
}
Promise::Suspend Promise::await_transform(const std::shared_ptr<AsyncOperation>& op) {
  wait = MakeWait(Wait::Kind::Operation);
  wait.op = op;
  return {};
}
Promise::Suspend Promise::await_transform(RoutineHandle h) {
  wait = MakeWait(Wait::Kind::Routine);
  // Only the id is kept. An id that matches no entry counts as not running, so waiting on a
  // finished or empty handle ends at the next frame's check.
  wait.routine = h.id;
  return {};
}

RoutineHandle Engine::StartRoutine(Component* owner, Routine r) {
  auto h = r.release();
  if (!h) return {};
  auto e = std::make_unique<RoutineEntry>();
  e->id = nextRoutineId_++;
  e->handle = h;
  e->owner = owner;
  // The shared token outlives the owner, so later passes can test whether it is alive without
  // touching the owner pointer.
  e->ownerLife = owner->life();
  RoutineEntry* raw = e.get();
  routines_.push_back(std::move(e));
  // The routine may start others and make routines_ grow; the entry is on the heap, so raw stays
  // valid when the vector moves.
  Resume(*raw);
  return {raw->id};
}

void Engine::Resume(RoutineEntry& e) {
  e.running = true;
  e.handle.resume();
  e.running = false;
  // A coroutine cannot be destroyed while it executes, so a stop from inside only sets stopped,
  // and the frame is freed here once control is back.
  if (e.handle.done() || e.stopped) {
    e.handle.destroy();
    e.handle = nullptr;
  }
}

void Engine::StopRoutine(uint64_t id) {
  for (auto& e : routines_)
    if (e->id == id && e->handle) {
      if (e->running) {
        e->stopped = true;
      } else {
        e->handle.destroy();
        e->handle = nullptr;
      }
    }
}

void Engine::StopRoutinesOf(const Component* owner) {
  for (auto& e : routines_)
    if (e->owner == owner && e->handle) {
      if (e->running) {
        e->stopped = true;
      } else {
        e->handle.destroy();
        e->handle = nullptr;
      }
    }
}

bool Engine::RoutineRunning(uint64_t id) const {
  for (auto& e : routines_)
    if (e->id == id) return e->handle && !e->stopped;
  return false;
}

size_t Engine::routineCount() const {
  size_t n = 0;
  for (auto& e : routines_) n += e->handle && !e->stopped;
  return n;
}

bool Engine::WaitOver(const RoutineEntry& e) const {
  const Wait& w = e.handle.promise().wait;
  // A wait begun in frame 10 can end in frame 11 at the earliest, even for zero seconds or a
  // condition that already holds.
  if (w.frame >= time_.frameCount) return false;
  switch (w.kind) {
    case Wait::Kind::NextFrame: return true;
    case Wait::Kind::Seconds: return time_.time + kTimeSlack >= w.until;
    case Wait::Kind::Realtime: return time_.realtime + kTimeSlack >= w.until;
    case Wait::Kind::Until: return w.condition && w.condition();
    case Wait::Kind::Operation: return !w.op || w.op->isDone;
    case Wait::Kind::Routine: return !RoutineRunning(w.routine);
    case Wait::Kind::EndOfFrame: return true;
  }
  return true;
}

void Engine::ResumeRoutines(bool endOfFrame) {
  uint64_t passStart = g_waitSeq;
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& e = *routines_[i];
    if (!e.handle || e.stopped) continue;
    // The routine is dropped without being resumed, as its body may use the dead owner.
    if (!e.ownerLife->alive) {
      e.handle.destroy();
      e.handle = nullptr;
      continue;
    }
    const Wait& w = e.handle.promise().wait;
    bool eof = w.kind == Wait::Kind::EndOfFrame;
    if (eof != endOfFrame) continue;
    if (eof) {
      // WaitOver is not asked here, so a wait begun in Update ends with the same frame. If
      // passStart is 40, a wait made during this pass gets 41 or more and is left alone.
      if (w.seq > passStart) continue;
    } else if (!WaitOver(e)) {
      continue;
    }
    Resume(e);
  }
}

void Engine::AddInvoke(Component* owner, std::string key, std::function<void()> fn, double delay,
                       double rate) {
  invokes_.push_back({owner, owner->life(), std::move(key), std::move(fn), time_.time + delay,
                      rate, time_.frameCount});
}

void Engine::CancelInvokes(const Component* owner, const std::string* key) {
  for (auto& e : invokes_)
    if (e.owner == owner && (!key || e.key == *key)) e.cancelled = true;
}

bool Engine::HasInvokes(const Component* owner) const {
  for (auto& e : invokes_)
    if (e.owner == owner && !e.cancelled) return true;
  return false;
}

void Engine::FireInvokes() {
  size_t n = invokes_.size();
  for (size_t i = 0; i < n; ++i) {
    InvokeEntry& e = invokes_[i];
    if (e.cancelled) continue;
    if (!e.ownerLife->alive) {
      e.cancelled = true;
      continue;
    }
    // The frame test keeps a call from firing in the frame it was added, even with no delay.
    if (e.frame >= time_.frameCount || time_.time + kTimeSlack < e.at) continue;
    // The call may add entries and move the vector, which would leave e dangling; so the function
    // is copied and the entry is updated before the call.
    auto fn = e.fn;
    if (e.rate > 0) {
      // Counts from the due time, not from now, so lateness does not add up: a call due at 1.0
      // with rate 0.5 that fires at 1.02 is next due at 1.5. After a long frame, missed calls are
      // made up one per frame.
      e.at += e.rate;
      e.frame = time_.frameCount;
    } else {
      e.cancelled = true;
    }
    fn();
  }
}

}  // namespace gl
