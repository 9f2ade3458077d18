#include "progress/Wallet.h"

#include <cstdint>
#include <limits>

#include "platform/core/Engine.h"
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

// Kept by the engine, so the next engine in the process starts from a launch's balance.
struct WalletState {
  int balance = 0;
  // Made while the stored balance was unknown, still to be added to it.
  int64_t unsavedChange = 0;
  // Load was asked for while the stored balance was unknown.
  bool loadWaiting = false;
  // The store whose values are awaited (its serial; 0 for none).
  uint64_t awaitedStore = 0;
};
WalletState& S() { return gl::Engine::Current()->State<WalletState>(); }

// Every operation but Balance works on the store, which only a running engine has.
bool NoEngine(const char* what) {
  if (gl::Engine::Current()) return false;
  gl::Log::Error(std::string("Wallet: ") + what + " while no engine runs; nothing is changed");
  return true;
}
}  // namespace

int Wallet::Balance() { return gl::Engine::Current() ? S().balance : kStartingBalance; }

// Waits, once per store, for the values it could not read at start.
bool Wallet::StoreUnread() {
  gl::PrefsStore& store = gl::Prefs::Store();
  if (store.storedValuesRead()) return false;
  if (S().awaitedStore != store.serial()) {
    S().awaitedStore = store.serial();
    store.storedValuesArrived.AddListener([] { StoreArrived(); });
  }
  return true;
}

void Wallet::StoreArrived() {
  WalletState& s = S();
  s.awaitedStore = 0;
  int64_t change = s.unsavedChange;
  s.unsavedChange = 0;
  bool load = s.loadWaiting;
  s.loadWaiting = false;
  if (gl::Prefs::HasKey(keys::Currency)) {
    s.balance = Clamped(int64_t{gl::Prefs::GetInt(keys::Currency)} + change);
    if (change != 0) Save();
    return;
  }
  if (load) {
    s.balance = Clamped(kStartingBalance + change);
    Save();
    gl::Log::Info("Player data has been reset.");
  } else if (change != 0) {
    Save();  // Add takes the balance in memory when none is stored
  }
}

void Wallet::Load() {
  if (NoEngine("Load")) return;
  if (StoreUnread()) {
    S().loadWaiting = true;
    gl::Log::Warning("Wallet: the stored balance cannot be read yet; it is loaded once it can");
    return;
  }
  if (gl::Prefs::HasKey(keys::Currency))
    S().balance = gl::Prefs::GetInt(keys::Currency);
  else
    Reset();
}

void Wallet::Save() {
  if (NoEngine("Save")) return;
  gl::Prefs::SetInt(keys::Currency, S().balance);
}

void Wallet::Add(int amount) {
  if (NoEngine("Add")) return;
  WalletState& s = S();
  if (StoreUnread()) {
    s.balance = Clamped(int64_t{s.balance} + amount);
    s.unsavedChange += amount;
    return;
  }
  s.balance = gl::Prefs::GetInt(keys::Currency, s.balance);
  s.balance = Clamped(int64_t{s.balance} + amount);
  Save();
}

void Wallet::Deduct(int amount) {
  if (NoEngine("Deduct")) return;
  WalletState& s = S();
  bool unread = StoreUnread();
  if (s.balance >= 1) {
    int before = s.balance;
    s.balance = Clamped(int64_t{s.balance} - amount);
    if (unread) s.unsavedChange += int64_t{s.balance} - before;
  }
  if (!unread) Save();
}

void Wallet::Unlock(const std::string& name) {
  if (NoEngine("Unlock")) return;
  gl::Prefs::SetInt(name, 1);
}

void Wallet::Reset() {
  if (NoEngine("Reset")) return;
  WalletState& s = S();
  s.balance = kStartingBalance;
  s.unsavedChange = 0;
  s.loadWaiting = false;
  if (!StoreUnread()) Save();
  gl::Log::Info("Player data has been reset.");
}
