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

void Wallet::Load() {
  if (gl::Prefs::HasKey(keys::Currency))
    balance_ = gl::Prefs::GetInt(keys::Currency);
  else
    Reset();
}

void Wallet::Save() { gl::Prefs::SetInt(keys::Currency, balance_); }

void Wallet::Add(int amount) {
  balance_ = gl::Prefs::GetInt(keys::Currency, balance_);
  balance_ = Clamped(int64_t{balance_} + amount);
  Save();
}

void Wallet::Deduct(int amount) {
  if (balance_ >= 1) balance_ = Clamped(int64_t{balance_} - amount);
  Save();
}

void Wallet::Unlock(const std::string& name) { gl::Prefs::SetInt(name, 1); }

void Wallet::Reset() {
  balance_ = kStartingBalance;
  Save();
  gl::Log::Info("Player data has been reset.");
}
