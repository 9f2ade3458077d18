/*
 * Keeps the player's progress as integers in the preference store and tells listeners when the
 * cash or gem count has changed. Getters and setters go straight to the store through Read and
 * Write, so two callers see the same value without sharing a copy. A setter for cash or gems
 * writes first and raises its notification second. Notifications and the in-memory choices belong
 * to the running engine, and save_data::Notification is only an index that finds the real list at
 * each call.
 */
#include "progress/save_data.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "progress/PrefKeys.h"

std::shared_ptr<const SaveDataNotification::List> SaveDataNotification::Snapshot() const {
  std::lock_guard lock(mutex_);
  return list_;
}

int SaveDataNotification::Subscribe(Callback callback) {
  // fetch_add hands out the value before the addition, so the first id is 1 and 0 stays free to
  // mean no subscription.
  int id = nextId_.fetch_add(1);
  auto fn = std::make_shared<const Callback>(std::move(callback));
  std::lock_guard lock(mutex_);
  // A Raise on another thread may be walking the present list, so a copy is grown and swapped in;
  // the old list lives until its last snapshot goes.
  auto grown = std::make_shared<List>(*list_);
  grown->push_back({id, fn});
  list_ = std::move(grown);
  return id;
}

void SaveDataNotification::Unsubscribe(int id) {
  std::lock_guard lock(mutex_);
  auto found = std::find_if(list_->begin(), list_->end(), [id](auto& s) { return s.id == id; });
  // An unknown id, such as 0 or one already removed, leaves the list as it is.
  if (found == list_->end()) return;
  auto shrunk = std::make_shared<List>(*list_);
  // The iterator belongs to the old vector, so its offset is used to find the same entry in the
  // copy.
  shrunk->erase(shrunk->begin() + (found - list_->begin()));
  list_ = std::move(shrunk);
}

void SaveDataNotification::Raise() const {
  // The snapshot also keeps each callback alive while it runs, even if it unsubscribes itself.
  auto snapshot = Snapshot();
  for (auto& s : *snapshot) (*s.callback)();
}

size_t SaveDataNotification::subscriberCount() const { return Snapshot()->size(); }

// Kept by the engine, so the next engine in the process starts from a launch's choices and
// with no subscriber of the last run.
struct SaveDataState {
  save_data data;
  // Indexed by Notification's which_, so the order must match the constants in the class.
  SaveDataNotification updates[2];  // allCashUpdate, allGemsUpdate
};

save_data& save_data::instance() {
  if (gl::Engine* engine = gl::Engine::Current()) return engine->State<SaveDataState>().data;
  gl::Log::Error("save_data: asked for while no engine runs; a launch's values are given");
  static save_data scratch;
  // Every caller shares this one object, so a reference from an earlier call is set back as well.
  scratch = save_data();
  return scratch;
}

SaveDataNotification* save_data::Notification::Current() const {
  // Looked up at each call because the notification constants outlive any single engine.
  gl::Engine* engine = gl::Engine::Current();
  return engine ? &engine->State<SaveDataState>().updates[which_] : nullptr;
}
int save_data::Notification::Subscribe(SaveDataNotification::Callback callback) const {
  SaveDataNotification* n = Current();
  return n ? n->Subscribe(std::move(callback)) : 0;
}
void save_data::Notification::Unsubscribe(int id) const {
  if (SaveDataNotification* n = Current()) n->Unsubscribe(id);
}
void save_data::Notification::Raise() const {
  if (SaveDataNotification* n = Current()) n->Raise();
}
size_t save_data::Notification::subscriberCount() const {
  SaveDataNotification* n = Current();
  return n ? n->subscriberCount() : 0;
}

namespace {
int Read(const char* key, int absent) { return gl::Prefs::GetInt(key, absent); }
void Write(const char* key, int value) { gl::Prefs::SetInt(key, value); }
}  // namespace

int save_data::Coins() const { return Read(keys::coins, 0); }
void save_data::Coins(int v) {
  Write(keys::coins, v);
  allCashUpdate.Raise();
}
int save_data::Gems() const { return Read(keys::gems, 0); }
void save_data::Gems(int v) {
  Write(keys::gems, v);
  allGemsUpdate.Raise();
}
// Numbering starts at 1 here, so an absent key means the first mode rather than none.
int save_data::mode() const { return Read(keys::mode, 1); }
void save_data::mode(int v) { Write(keys::mode, v); }
int save_data::checkAd() const { return Read(keys::removeads, 0); }
void save_data::checkAd(int v) { Write(keys::removeads, v); }
int save_data::finalPlayer() const { return Read(keys::selectedPlayer, 0); }
void save_data::finalPlayer(int v) { Write(keys::selectedPlayer, v); }
int save_data::weaponNum() const { return Read(keys::weaponNum, 0); }
void save_data::weaponNum(int v) { Write(keys::weaponNum, v); }
int save_data::Level() const { return Read(keys::Level, 1); }
void save_data::Level(int v) { Write(keys::Level, v); }
int save_data::Level1() const { return Read(keys::Level1, 1); }
void save_data::Level1(int v) { Write(keys::Level1, v); }
int save_data::Level2() const { return Read(keys::Level2, 1); }
void save_data::Level2(int v) { Write(keys::Level2, v); }
int save_data::ModeID() const { return Read(keys::playMode, 1); }
void save_data::ModeID(int v) { Write(keys::playMode, v); }
int save_data::unlockLevels() const { return Read(keys::unlockLevels, 0); }
void save_data::unlockLevels(int v) { Write(keys::unlockLevels, v); }
int save_data::ModeID1() const { return Read(keys::playMode1, 1); }
void save_data::ModeID1(int v) { Write(keys::playMode1, v); }
int save_data::ModeID2() const { return Read(keys::playMode2, 1); }
void save_data::ModeID2(int v) { Write(keys::playMode2, v); }
int save_data::ModeSelectionOn() const { return Read(keys::ModeSelectionOn, 0); }
void save_data::ModeSelectionOn(int v) { Write(keys::ModeSelectionOn, v); }
