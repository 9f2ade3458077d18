// The whole suite runs in one process (shuffled, in scripts/test) as well as one test per
// process. The career's choices live in the process-wide save_data, as they do for a player's
// run; each test starts from a fresh launch's values, whatever the test before it chose.
#include <gtest/gtest.h>

#include "progress/save_data.h"

namespace {

class LaunchValues : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    save_data& d = save_data::instance();
    d.CurrentLevel = 1;  // as at launch
    d.CurrentPlayer = 0;
  }
};

const bool kInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new LaunchValues);
  return true;
}();

}  // namespace
