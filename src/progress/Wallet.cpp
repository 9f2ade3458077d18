#include "progress/Wallet.h"

#include <cstdint>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "progress/PrefKeys.h"

namespace {
// The store holds 32-bit integers; a sum past either end sticks there instead of wrapping
// round to a balance of the opposite sign.
int Clamped(int64_t v) {
  constexpr int64_t lo = std::numeric_limits<int32_t>::min();
  constexpr int64_t hi = std::numeric_limits<int32_t>::max();
  return static_cast<int>(v < lo ? lo : v > hi ? hi : v);
}
}  // namespace

// Waits, once per store, for the values it could not read at start.
bool Wallet::StoreUnread() {
  gl::PrefsStore& store = gl::Prefs::Store();
  if (store.storedValuesRead()) return false;
  if (awaitedStore_ != store.serial()) {
    awaitedStore_ = store.serial();
    store.storedValuesArrived.AddListener([] { StoreArrived(); });
  }
  return true;
}

void Wallet::StoreArrived() {
  awaitedStore_ = 0;
  int64_t change = unsavedChange_;
  unsavedChange_ = 0;
  bool load = loadWaiting_;
  loadWaiting_ = false;
  if (gl::Prefs::HasKey(keys::Currency)) {
    balance_ = Clamped(int64_t{gl::Prefs::GetInt(keys::Currency)} + change);
    if (change != 0) Save();
    return;
  }
  if (load) {
    balance_ = Clamped(kStartingBalance + change);
    Save();
    gl::Log::Info("Player data has been reset.");
  } else if (change != 0) {
    Save();  // Add takes the balance in memory when none is stored
  }
}

void Wallet::Load() {
  if (StoreUnread()) {
    loadWaiting_ = true;
    gl::Log::Warning("Wallet: the stored balance cannot be read yet; it is loaded once it can");
    return;
  }
  if (gl::Prefs::HasKey(keys::Currency))
    balance_ = gl::Prefs::GetInt(keys::Currency);
  else
    Reset();
}

void Wallet::Save() { gl::Prefs::SetInt(keys::Currency, balance_); }

void Wallet::Add(int amount) {
  if (StoreUnread()) {
    balance_ = Clamped(int64_t{balance_} + amount);
    unsavedChange_ += amount;
    return;
  }
  balance_ = gl::Prefs::GetInt(keys::Currency, balance_);
  balance_ = Clamped(int64_t{balance_} + amount);
  Save();
}

void Wallet::Deduct(int amount) {
  bool unread = StoreUnread();
  if (balance_ >= 1) {
    int before = balance_;
    balance_ = Clamped(int64_t{balance_} - amount);
    if (unread) unsavedChange_ += int64_t{balance_} - before;
  }
  if (!unread) Save();
}

void Wallet::Unlock(const std::string& name) { gl::Prefs::SetInt(name, 1); }

void Wallet::Reset() {
  balance_ = kStartingBalance;
  unsavedChange_ = 0;
  loadWaiting_ = false;
  if (!StoreUnread()) Save();
  gl::Log::Info("Player data has been reset.");
}
