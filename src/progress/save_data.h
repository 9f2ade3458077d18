#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// A notification without arguments whose subscriber list may be changed from any thread.
// Subscribing and unsubscribing replace the whole list under a short lock; raising takes one
// snapshot and calls it unlocked, so a subscriber may unsubscribe from inside its call, and one
// removed during a raise may still be called by that raise. (A lock rather than an atomic
// shared_ptr: the browser build's standard library has no atomic shared_ptr.)
class SaveDataNotification {
 public:
  using Callback = std::function<void()>;
  // Returns the id that Unsubscribe takes.
  int Subscribe(Callback callback);
  void Unsubscribe(int id);
  void Raise() const;
  size_t subscriberCount() const;

 private:
  struct Subscriber {
    int id;
    std::shared_ptr<const Callback> callback;
  };
  using List = std::vector<Subscriber>;
  std::shared_ptr<const List> Snapshot() const;
  mutable std::mutex mutex_;
  std::shared_ptr<const List> list_ = std::make_shared<const List>();
  std::atomic<int> nextId_{1};
};

// The progress holder. The two career choices live in memory for this launch, which is the
// run of one engine; every property reads or writes its stored key at each access and holds
// nothing itself.
class save_data {
 public:
  // Names one of the running engine's notifications; while no engine runs there is none, and
  // subscribing, raising and unsubscribing do nothing.
  class Notification {
   public:
    explicit constexpr Notification(int which) : which_(which) {}
    int Subscribe(SaveDataNotification::Callback callback) const;
    void Unsubscribe(int id) const;
    void Raise() const;
    size_t subscriberCount() const;

   private:
    SaveDataNotification* Current() const;
    int which_;
  };

  // Created with its engine on first use and never replaced while that engine runs. Asked for
  // while no engine runs, it logs that and gives a launch's values, which nothing keeps.
  static save_data& instance();
  // Raised after Coins (resp. Gems) has been stored, so a subscriber reads the new value.
  static inline const Notification allCashUpdate{0};
  static inline const Notification allGemsUpdate{1};

  int CurrentLevel = 1;
  int CurrentPlayer = 0;

  int Coins() const;
  void Coins(int value);
  int Gems() const;
  void Gems(int value);
  int mode() const;
  void mode(int value);
  int checkAd() const;
  void checkAd(int value);
  int finalPlayer() const;
  void finalPlayer(int value);
  int weaponNum() const;
  void weaponNum(int value);
  int Level() const;
  void Level(int value);
  int Level1() const;
  void Level1(int value);
  int Level2() const;
  void Level2(int value);
  int ModeID() const;
  void ModeID(int value);
  int unlockLevels() const;
  void unlockLevels(int value);
  int ModeID1() const;
  void ModeID1(int value);
  int ModeID2() const;
  void ModeID2(int value);
  int ModeSelectionOn() const;
  void ModeSelectionOn(int value);

 private:
  friend struct SaveDataState;
  save_data() = default;
};
