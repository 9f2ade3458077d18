#include "progress/Wallet.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "support/EngineHarness.h"

namespace {

// Each test starts like a launch: balance 0 in memory, an empty store.
class WalletTest : public testing::Test {
 protected:
  WalletTest() { engine = std::make_unique<gl::Engine>(); }
  int Stored() const { return gl::Prefs::GetInt("Currency", -12345); }
  std::unique_ptr<gl::Engine> engine;
};

TEST_F(WalletTest, FirstLoadOnAFreshStoreResets) {
  gl::LogCapture log;
  EXPECT_EQ(Wallet::Balance(), 0);
  Wallet::Load();
  EXPECT_TRUE(gl::Prefs::HasKey("Currency"));
  EXPECT_EQ(Stored(), 0);
  EXPECT_EQ(Wallet::Balance(), 0);
  EXPECT_EQ(log.Count("Player data has been reset."), 1);
}

TEST_F(WalletTest, LoadTakesTheStoredBalance) {
  gl::Prefs::SetInt("Currency", 700);
  gl::LogCapture log;
  Wallet::Load();
  EXPECT_EQ(Wallet::Balance(), 700);
  EXPECT_FALSE(log.Contains("Player data has been reset."));
}

TEST_F(WalletTest, DeductWorksFromMemoryAndAlwaysStores) {
  struct Case {
    int balance, amount, after;
  } cases[] = {
      {0, 100, 0},     // nothing to take from: unchanged, but stored
      {150, 100, 50},  //
      {100, 100, 0},   //
      {1, 100, -99},   // the whole amount: callers check the price first
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.balance);
    gl::Prefs::SetInt("Currency", c.balance);
    Wallet::Load();
    // Had Deduct started from the store, the results would come out near 99999.
    gl::Prefs::SetInt("Currency", 99999);  // deduct does not re-read the store
    Wallet::Deduct(c.amount);
    EXPECT_EQ(Wallet::Balance(), c.after);
    EXPECT_EQ(Stored(), c.after);
  }
}

TEST_F(WalletTest, AddStartsFromTheStoredValue) {
  gl::Prefs::SetInt("Currency", 250);
  Wallet::Load();
  // Memory still holds 250 here, so starting from it would give 450 instead of 500.
  gl::Prefs::SetInt("Currency", 300);
  Wallet::Add(200);
  EXPECT_EQ(Wallet::Balance(), 500);
  EXPECT_EQ(Stored(), 500);
}

TEST_F(WalletTest, ALevelWonBeforeTheGarageLoadedKeepsTheStoredBalance) {
  gl::Prefs::SetInt("Currency", 2000);
  Wallet::Add(500);  // no Load in this run yet
  EXPECT_EQ(Stored(), 2500);
  EXPECT_EQ(Wallet::Balance(), 2500);
}

TEST_F(WalletTest, AddWithoutAStoredBalanceStartsFromMemory) {
  Wallet::Add(40);
  EXPECT_EQ(Stored(), 40);
  EXPECT_EQ(Wallet::Balance(), 40);
}

TEST_F(WalletTest, ARewardFollowedByAPurchaseKeepsTheReward) {
  gl::Prefs::SetInt("Currency", 100);
  Wallet::Load();
  Wallet::Add(500);
  Wallet::Deduct(450);
  EXPECT_EQ(Wallet::Balance(), 150);
  EXPECT_EQ(Stored(), 150);
}

TEST_F(WalletTest, ABalanceNearTheLimitSticksInsteadOfWrapping) {
  gl::Prefs::SetInt("Currency", INT_MAX - 10);
  Wallet::Add(500);
  EXPECT_EQ(Stored(), INT_MAX);
  gl::Prefs::SetInt("Currency", 1);
  Wallet::Load();
  // The first call takes 1 down to 1 - INT_MAX; taking the same amount again would overflow an
  // int.
  Wallet::Deduct(INT_MAX);
  Wallet::Deduct(INT_MAX);  // balance below 1: untouched
  EXPECT_EQ(Wallet::Balance(), 1 - INT_MAX);
}

TEST_F(WalletTest, UnlockStoresOneUnderTheName) {
  EXPECT_FALSE(gl::Prefs::HasKey("Rover"));
  Wallet::Unlock("Rover");
  EXPECT_EQ(gl::Prefs::GetInt("Rover"), 1);
  // One entry in the whole store means that unlocking wrote no balance.
  EXPECT_EQ(engine->prefs().all().size(), 1u);
}

TEST_F(WalletTest, ResetStoresTheStartingBalance) {
  gl::Prefs::SetInt("Currency", 900);
  Wallet::Load();
  gl::LogCapture log;
  Wallet::Reset();
  EXPECT_EQ(Wallet::Balance(), Wallet::kStartingBalance);
  EXPECT_EQ(Stored(), 0);
  EXPECT_TRUE(log.Contains("Player data has been reset."));
}

TEST_F(WalletTest, TheBalanceSurvivesARelaunchThroughTheStore) {
  std::string dir = testing::TempDir() + "wallet_relaunch";
  // A balance left by an earlier run would be added to, giving 640 instead of 320.
  std::filesystem::remove_all(dir);
  // The fixture's engine has to go before the test starts engines of its own.
  engine.reset();
  {
    gl::EngineOptions options;
    options.dataDir = dir;
    gl::Engine run(options);
    Wallet::Load();
    Wallet::Add(320);
    run.Frame(1.0 / 60, 1.0 / 60);  // the frame's writes commit at its end
  }
  gl::EngineOptions options;
  options.dataDir = dir;
  gl::Engine next(options);
  // Memory already holds 320 from the first run, but Load on a store without the entry would reset
  // it to 0, so the check still depends on what was saved.
  Wallet::Load();
  EXPECT_EQ(Wallet::Balance(), 320);
  std::filesystem::remove_all(dir);
}

// The balance in memory belongs to its engine: the next engine starts as a launch does, and
// with no engine there is no store to change.
TEST_F(WalletTest, TheBalanceInMemoryEndsWithItsEngine) {
  Wallet::Add(700);
  EXPECT_EQ(Wallet::Balance(), 700);
  engine.reset();
  EXPECT_EQ(Wallet::Balance(), Wallet::kStartingBalance);
  {
    gl::LogCapture log;
    Wallet::Add(50);
    EXPECT_TRUE(log.Contains("Wallet: Add while no engine runs; nothing is changed"));
  }
  gl::Engine next;
  EXPECT_EQ(Wallet::Balance(), Wallet::kStartingBalance);
  Wallet::Deduct(10);  // nothing to deduct from at launch
  EXPECT_EQ(Wallet::Balance(), Wallet::kStartingBalance);
}

}  // namespace

namespace {

// Files under one folder fail to open with "disk I/O error" while failing is set, as on a disk
// that is full and erroring as the game starts. It wraps the process's default file layer.
struct FailingDisk {
  static inline std::atomic<bool> failing{false};
  static inline std::string folder;
  static inline sqlite3_vfs* real = nullptr;
  static inline sqlite3_vfs shim;

  explicit FailingDisk(const std::string& dir) {
    folder = dir;
    real = sqlite3_vfs_find(nullptr);
    shim = *real;
    shim.zName = "failing-disk";
    shim.xOpen = [](sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* out) {
      if (failing && name && std::string(name).starts_with(folder)) return SQLITE_IOERR;
      return real->xOpen(real, name, file, flags, out);
    };
    sqlite3_vfs_register(&shim, 1);
  }
  ~FailingDisk() { sqlite3_vfs_unregister(&shim); }
};

// What keeps the store from being read as the game starts, until Release: another program that
// keeps it to itself (a backup tool, a second copy of the game), or a failing disk.
struct BlockedStore {
  BlockedStore(const std::string& dir, int balance, bool diskError) {
    {
      gl::PrefsStore first(dir);
      first.SetInt("Currency", balance);
      first.SetInt("Buggy", 1);
    }
    if (diskError) {
      disk = std::make_unique<FailingDisk>(dir);
      FailingDisk::failing = true;
      return;
    }
    sqlite3_open((dir + "/prefs.db").c_str(), &other);
    EXPECT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
  }
  void Release() {
    FailingDisk::failing = false;
    if (!other) return;
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    other = nullptr;
  }
  ~BlockedStore() { Release(); }
  sqlite3* other = nullptr;
  std::unique_ptr<FailingDisk> disk;
};

// Frames run until the store's values arrive (the worker reads them off the frame).
bool FramesUntilRead(gl::Engine& engine) {
  for (int frame = 0; frame < 600 && !engine.prefs().storedValuesRead(); ++frame) {
    engine.Frame(1.0 / 60, 1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return engine.prefs().storedValuesRead();
}

}  // namespace

// A balance that could not be read is not absent: the Wallet neither resets nor stores while the
// store is locked or the disk fails, keeps the changes made meanwhile, and adds them to the
// stored balance once it can be read, which then holds exactly that.
TEST(WalletUnreadStore, AStoreUnreadAtStartKeepsTheStoredBalance) {
  struct Case {
    const char* what;
    std::function<void()> meanwhile;
    int balanceAfter;
  } cases[] = {
      {"the garage opens", [] { Wallet::Load(); }, 12345},
      {"a level is won", [] { Wallet::Add(500); }, 12845},
      {"a reward, then a purchase from it",
       [] {
         Wallet::Load();
         Wallet::Add(500);
         Wallet::Deduct(300);
       },
       12545},
  };
  for (bool diskError : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (diskError ? ", disk I/O error" : ", locked"));
      gl::EngineOptions o;
      o.dataDir = EngineHarness::MakeTempDir();
      BlockedStore blocked(o.dataDir, 12345, diskError);
      gl::LogCapture log;
      gl::Engine engine(o);
      ASSERT_FALSE(engine.prefs().storedValuesRead());
      c.meanwhile();
      for (int frame = 0; frame < 5; ++frame) engine.Frame(1.0 / 60, 1.0 / 60);
      EXPECT_FALSE(log.Contains("Player data has been reset."));
      EXPECT_FALSE(gl::Prefs::HasKey("Currency")) << "nothing stored over a balance never read";
      blocked.Release();
      ASSERT_TRUE(FramesUntilRead(engine));
      engine.Frame(1.0 / 60, 1.0 / 60);
      EXPECT_EQ(Wallet::Balance(), c.balanceAfter);
      EXPECT_EQ(gl::Prefs::GetInt("Currency"), c.balanceAfter);
      EXPECT_EQ(gl::PrefsStore(o.dataDir).GetInt("Currency"), c.balanceAfter);
      EXPECT_EQ(gl::Prefs::GetInt("Buggy"), 1);
      EXPECT_FALSE(log.Contains("Player data has been reset."));
    }
}
