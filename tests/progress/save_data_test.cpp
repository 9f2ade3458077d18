/*
 * Checks that saved values go straight through to the preference store, while career choices and
 * subscribers last only as long as the running engine. Tests that touch the shared save_data
 * object first create a gl::Engine, whose preferences back the accessors, and its scope marks one
 * launch. A table of keys and accessors drives the broad check; the others follow single values,
 * notifications and engine lifetimes. The last two tests build their own SaveDataNotification and
 * create no engine, so they exercise subscribing, raising and unsubscribing on their own.
 */
#include "progress/save_data.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

namespace {

// Ties one store key to the value read while it is absent and to its accessors. Getter and setter
// share a name, so the two member pointer types are what pick the right overload from the same
// expression.
struct Property {
  const char* key;
  int absent;
  int (save_data::*get)() const;
  void (save_data::*set)(int);
};

const Property kProperties[] = {
    {"coins", 0, &save_data::Coins, &save_data::Coins},
    {"gems", 0, &save_data::Gems, &save_data::Gems},
    {"mode", 1, &save_data::mode, &save_data::mode},
    {"removeads", 0, &save_data::checkAd, &save_data::checkAd},
    {"selectedPlayer", 0, &save_data::finalPlayer, &save_data::finalPlayer},
    {"weaponNum", 0, &save_data::weaponNum, &save_data::weaponNum},
    {"Level", 1, &save_data::Level, &save_data::Level},
    {"Level1", 1, &save_data::Level1, &save_data::Level1},
    {"Level2", 1, &save_data::Level2, &save_data::Level2},
    {"playMode", 1, &save_data::ModeID, &save_data::ModeID},
    {"unlockLevels", 0, &save_data::unlockLevels, &save_data::unlockLevels},
    {"playMode1", 1, &save_data::ModeID1, &save_data::ModeID1},
    {"playMode2", 1, &save_data::ModeID2, &save_data::ModeID2},
    {"ModeSelectionOn", 0, &save_data::ModeSelectionOn, &save_data::ModeSelectionOn},
};

TEST(SaveData, EveryPropertyReadsItsAbsentValueAndWritesItsOwnKey) {
  gl::Engine engine;
  save_data& d = save_data::instance();
  for (const Property& p : kProperties) {
    SCOPED_TRACE(p.key);
    EXPECT_EQ((d.*p.get)(), p.absent);
    // Runs after the getter on purpose: a getter that stored its default would pass the value
    // check but fail here.
    EXPECT_FALSE(gl::Prefs::HasKey(p.key)) << "a read must not create the key";
  }
  // Distinct values show that no two properties share a key.
  int value = 40;
  // The 14 rows get 40 to 53 in table order. All writes finish before any read, so a setter that
  // hit another row's key would leave a wrong number behind.
  for (const Property& p : kProperties) (d.*p.set)(value++);
  value = 40;
  for (const Property& p : kProperties) {
    SCOPED_TRACE(p.key);
    EXPECT_EQ(gl::Prefs::GetInt(p.key), value);
    EXPECT_EQ((d.*p.get)(), value);
    ++value;
  }
  // An exact count also catches a setter that writes an extra key beside its own.
  EXPECT_EQ(engine.prefs().all().size(), std::size(kProperties));
}

TEST(SaveData, PropertiesReadTheStoreAtEveryCall) {
  gl::Engine engine;
  gl::Prefs::SetInt("Level", 4);
  EXPECT_EQ(save_data::instance().Level(), 4);
  gl::Prefs::SetInt("Level", 7);
  EXPECT_EQ(save_data::instance().Level(), 7);
}

TEST(SaveData, CareerChoicesLiveInMemoryOnly) {
  gl::Engine engine;
  save_data& d = save_data::instance();
  EXPECT_EQ(&d, &save_data::instance());
  EXPECT_EQ(d.CurrentLevel, 1);
  EXPECT_EQ(d.CurrentPlayer, 0);
  d.CurrentLevel = 5;
  d.CurrentPlayer = 2;
  EXPECT_TRUE(engine.prefs().all().empty());
}

// A launch is the run of one engine: the next one starts from a launch's choices and with
// none of the last run's subscribers, and nothing set while no engine runs is kept.
TEST(SaveData, ChoicesAndSubscribersEndWithTheirEngine) {
  // Declared outside both engine scopes because the subscribers capture it by reference and the
  // final check still needs it.
  int calls = 0;
  {
    gl::Engine first;
    save_data::instance().CurrentLevel = 7;
    save_data::instance().CurrentPlayer = 3;
    save_data::allCashUpdate.Subscribe([&] { ++calls; });
    save_data::instance().Coins(10);
    EXPECT_EQ(calls, 1);
  }
  {
    gl::LogCapture log;
    save_data::instance().CurrentLevel = 9;
    // An id of 0 means the subscription was refused, so the Raise below has nobody to call.
    EXPECT_EQ(save_data::allCashUpdate.Subscribe([&] { ++calls; }), 0);
    save_data::allCashUpdate.Raise();
    EXPECT_EQ(save_data::instance().CurrentLevel, 1);
    EXPECT_TRUE(
        log.Contains("save_data: asked for while no engine runs; a launch's values are given"));
  }
  gl::Engine next;
  EXPECT_EQ(save_data::instance().CurrentLevel, 1);
  EXPECT_EQ(save_data::instance().CurrentPlayer, 0);
  EXPECT_EQ(save_data::allCashUpdate.subscriberCount(), 0u);
  save_data::instance().Coins(20);
  // Still 1 from the first engine's Coins(10); a surviving subscriber would have made it 2.
  EXPECT_EQ(calls, 1);
}

TEST(SaveData, NotificationsFollowTheStoredValue) {
  gl::Engine engine;
  save_data& d = save_data::instance();
  std::vector<int> cashSeen, gemsSeen;
  // The callback reads the value back instead of counting, so raising before the store was written
  // would record 0, not 120.
  int cash = save_data::allCashUpdate.Subscribe([&] { cashSeen.push_back(d.Coins()); });
  int gems = save_data::allGemsUpdate.Subscribe([&] { gemsSeen.push_back(d.Gems()); });
  d.Coins(120);
  d.Gems(3);
  d.Level(9);  // raises neither
  save_data::allCashUpdate.Unsubscribe(cash);
  d.Coins(130);
  save_data::allGemsUpdate.Unsubscribe(gems);
  save_data::allGemsUpdate.Unsubscribe(gems);  // twice is harmless
  EXPECT_EQ(cashSeen, std::vector<int>({120}));
  EXPECT_EQ(gemsSeen, std::vector<int>({3}));
  EXPECT_EQ(save_data::allCashUpdate.subscriberCount(), 0u);
}

TEST(SaveData, ConcurrentSubscribersAreNeitherLostNorDoubled) {
  SaveDataNotification n;
  constexpr int kThreads = 8, kEach = 400;
  std::atomic<int> calls{0};
  // Sized before the threads start, so each thread appends only to its own inner vector and the
  // outer one never reallocates.
  std::vector<std::vector<int>> ids(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        ids[t].push_back(n.Subscribe([&] { ++calls; }));
        // Every other subscriber leaves again at once, racing the other threads' adds.
        if (i % 2) n.Unsubscribe(ids[t].back());
      }
    });
  for (auto& th : threads) th.join();
  // Odd values of i unsubscribe, leaving 200 per thread, 1600 in all.
  EXPECT_EQ(n.subscriberCount(), size_t{kThreads * kEach / 2});
  n.Raise();
  EXPECT_EQ(calls.load(), kThreads * kEach / 2);
}

TEST(SaveData, ASubscriberMayUnsubscribeItselfWhileRaised) {
  SaveDataNotification n;
  int calls = 0, id = 0;
  // The callback needs the id that Subscribe has yet to return, so it captures the variable by
  // reference and reads it only when raised.
  id = n.Subscribe([&] {
    ++calls;
    n.Unsubscribe(id);
  });
  n.Raise();
  n.Raise();
  EXPECT_EQ(calls, 1);
}

}  // namespace
