/*
 * Runs the world frame by frame: clocks and input, pending loads, fixed steps, starts, updates,
 * routines, delayed calls, late updates, rendering, then destroys and the store commit. Components
 * step from one list per hook, where a slot that empties becomes null instead of shifting the
 * rest, so loops by index survive what the hooks do. The constructor makes the engine current and
 * the destructor restores the previous one, so nested engines must end in reverse order.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/AssetFolder.h"
#include "platform/core/Random.h"
#include "platform/core/Transcript.h"

namespace gl {
namespace {
Engine* g_current = nullptr;
constexpr int kMaxFixedSteps = 16;
}  // namespace

Engine* Engine::Current() { return g_current; }

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
  previous_ = g_current;
  g_current = this;
  if (options_.captureTranscript) Transcript::SetCapture(true);
  assetDir_ = FindAssetDir(options_.assetDir);
  active_ = std::make_unique<Scene>();
  persistent_.name = "DontDestroyOnLoad";
  Random::InitState(options_.seed);
  LoadBuildList();
  if (!options_.dataDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(options_.dataDir, ec);
  }
  prefs_ = std::make_unique<PrefsStore>(options_.dataDir);
}

Engine::~Engine() {
  for (auto* s : subsystems_) s->SceneUnloading();
  UnloadActive();
  while (!persistent_.roots_.empty()) DestroyNow(persistent_.roots_.back().get());
  for (auto& e : routines_)
    if (e->handle) e->handle.destroy();
  routines_.clear();
  // Follows the destruction of the objects, so values they write on the way out are still
  // committed.
  CommitPrefs();
  // Services end newest first, each taken off the frame list before it is freed.
  while (!ownedSubsystems_.empty()) {
    RemoveSubsystem(ownedSubsystems_.back().get());
    ownedSubsystems_.pop_back();
  }
  g_current = previous_;
}

void Engine::RunHook(Component::Hook hook) {
  static constexpr void (Component::*kCall[Component::kHookCount])() = {
      &Component::FixedUpdate, &Component::Update, &Component::LateUpdate};
  std::vector<Component*>& list = hookLists_[hook];
  const uint8_t bit = uint8_t(1 << hook);
  // The count is fixed here, so entries appended by a hook wait for the next pass.
  size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    // Fixed steps come before the start queue in a frame, so a new component gets its first
    // FixedUpdate in a later frame than its Start.
    if (!c || !c->started_ || !c->enabled_ || !c->owner_->activeInHierarchy_) continue;
    (c->*kCall[hook])();
    // Read only while the slot still holds it: a component destroyed by its own hook has
    // left the list by then.
    if (list[i] == c && (c->emptyHooks_ & bit)) {
      list[i] = nullptr;
      c->hookSlot_[hook] = static_cast<size_t>(-1);
      hookListHoles_[hook] = true;
    }
  }
}

void Engine::RunStartQueue() {
  // The size is read again each round, so components queued by a Start are started in the same
  // pass.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i].get();
    if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
  }
  startQueue_.clear();
}

void Engine::AddSubsystem(Subsystem* s) { subsystems_.push_back(s); }
void Engine::RemoveSubsystem(Subsystem* s) { std::erase(subsystems_, s); }

void Engine::SetFocus(bool focused) {
  if (focused_ == focused) return;
  focused_ = focused;
  Transcript::Emit("focus", {{"value", focused}});
  size_t n = updateList_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = updateList_[i];
    if (!c || !c->isActiveAndEnabled()) continue;
    c->OnApplicationFocus(focused);
    // The focus call may have destroyed the component; its slot then no longer holds it.
    if (updateList_[i] == c) c->OnApplicationPause(!focused);
  }
}

void Engine::Frame(double dt, double realDt, const std::function<void()>& feedInput) {
  time_.unscaledDelta = dt;
  time_.delta = dt * time_.timeScale;
  time_.time += time_.delta;
  time_.unscaledTime += dt;
  time_.realtime += realDt;
  time_.frameCount++;
  if (feedInput) feedInput();
  input_.BeginFrame();

  ProcessPendingLoads();

  fixedAccumulator_ += time_.delta;
  int steps = 0;
  double frameDelta = time_.delta;
  // With a fixed step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over; the 1e-9
  // absorbs rounding.
  while (fixedAccumulator_ + 1e-9 >= time_.fixedDelta && steps < kMaxFixedSteps) {
    time_.delta = time_.fixedDelta;
    RunHook(Component::kFixedHook);
    for (auto* s : subsystems_) s->FixedStep(time_.fixedDelta);
    fixedAccumulator_ -= time_.fixedDelta;
    ++steps;
  }
  // At the cap the backlog is cut to one step: a 1 s frame at 0.02 runs 16 steps and keeps 0.02 of
  // the remaining 0.68, so later frames do not have to catch up.
  if (steps == kMaxFixedSteps) fixedAccumulator_ = std::min(fixedAccumulator_, time_.fixedDelta);
  time_.delta = frameDelta;

  RunStartQueue();
  for (auto* s : subsystems_) s->BeforeUpdate();
  RunHook(Component::kUpdateHook);

  ResumeRoutines(false);
  FireInvokes();

  RunHook(Component::kLateHook);

  for (auto* s : subsystems_) s->Render();

  ResumeRoutines(true);
  FlushDestroys();
  CompactLists();
  CommitPrefs();
  for (auto* s : subsystems_) s->EndOfFrame();
}

void Engine::CommitPrefs() {
  // The frame's "prefs" events reach the file before the commit starts and a "store" line
  // after it ends: whatever the moment of a kill, the store holds the values up to the last
  // "store" line, or those plus the next frame's writes, and nothing else.
  bool told = Transcript::Active() && prefs_->pending() > 0;
  if (told) Transcript::Flush();
  bool ok = prefs_->Commit();
  if (!told) return;
  Transcript::Emit("store", {{"ok", ok}});
  Transcript::Flush();
}

}  // namespace gl
