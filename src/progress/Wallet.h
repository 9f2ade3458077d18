#pragma once
#include <string>

// The currency balance: one copy in memory for the run of an engine, one under "Currency".
// Every change goes through here so that the two stay in step: Add starts from the stored
// value (it may run before the garage ever loaded the balance), Deduct starts from memory
// (purchases only happen in the garage, after its Load).
//
// A balance the store could not read yet (a full disk or another program's lock at start) is
// unknown, not absent: nothing is reset or stored until the store's values arrive, and the
// changes made meanwhile are then added to the stored balance.
class Wallet {
 public:
  // What a player without a stored balance starts with.
  static constexpr int kStartingBalance = 0;

  // The balance in memory: 0 at launch until the first Load, and 0 while no engine runs.
  // Affordability tests and balance labels read this.
  static int Balance();

  // Takes the stored balance, or resets when the player has none yet.
  static void Load();
  static void Save();
  static void Add(int amount);
  // Subtracts the whole amount when the balance is at least 1 (callers check the price
  // first), then stores the balance in every case.
  static void Deduct(int amount);
  // Stores 1 under a vehicle's or track's name.
  static void Unlock(const std::string& name);
  static void Reset();

 private:
  static bool StoreUnread();
  static void StoreArrived();
};
