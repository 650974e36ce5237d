// Data-entry sessions on a small view: records added, found, browsed,
// changed, copied and deleted through the entry menu, and the view's files
// checked byte by byte afterwards.

#include <gtest/gtest.h>

#include "entry_fixture.h"

namespace zel {
namespace {

const std::string kCrLf = "\r\n";

// The five records of the fixture, added in this (scrambled) key order.
const std::string kFiveRecords = "A" + record_keys("DELTA", "PARIS", "12") + record_keys("ALPHA", "ROME", "3") +
                                 record_keys("ECHO", "OSLO", "7") + record_keys("BRAVO", "LYON", "45") +
                                 record_keys("CHARLI", "BERN", "100") + "{F1}";

std::string group_entry(int first, int count, int next, const std::string& key) {
  auto five = [](int v) {
    std::string s = std::to_string(v);
    return std::string(5 - s.size(), ' ') + s;
  };
  std::string k = key;
  k.resize(9, ' ');
  return five(first) + five(count) + five(next) + k;
}

std::string header(int key_len, int last, int groups, int capacity, int next, int count) {
  return int_print(key_len) + int_print(last) + int_print(groups) + int_print(capacity) + int_print(next) +
         int_print(count);
}

class Session : public ::testing::Test {
 protected:
  // Adds the five records and leaves ZELENTRY.
  void add_five() {
    const HandOverSeen h = fx.run(kFiveRecords + "E");
    ASSERT_EQ(h.program, "ZELHUB");
    ASSERT_EQ(h.state_code, 110);
  }
  EntryFixture fx;
};

TEST_F(Session, RecordsAddedInAnyOrderLandInKeyOrderAcrossASplitGroup) {
  add_five();
  EXPECT_EQ(fx.data(), "DELTA PARIS12 "
                       "ALPHA ROME 3  "
                       "ECHO  OSLO 7  "
                       "BRAVO LYON 45 "
                       "CHARLIBERN 100");
  // Group 1 kept the lower half at the split; the new group 2 took the
  // next free blocks and the upper half, and CHARLI went in front of it.
  std::string line = group_entry(1, 2, 2, "BRAVO") + group_entry(3, 3, 0, "ECHO");
  line.resize(120, ' ');
  EXPECT_EQ(fx.control(), header(6, 5, 2, 4, 6, 5) + kCrLf + line + kCrLf);
  const std::vector<std::pair<int, std::string>> want = {
      {2, "ALPHA ROME "}, {4, "BRAVO LYON "}, {5, "CHARLIBERN "}, {1, "DELTA PARIS"}, {3, "ECHO  OSLO "}};
  EXPECT_EQ(fx.index_entries(), want);
  EXPECT_EQ(fx.log(), "AD 1 DELTA PARIS" + kCrLf + "AD 2 ALPHA ROME " + kCrLf + "AD 3 ECHO  OSLO " + kCrLf +
                          "AD 4 BRAVO LYON " + kCrLf + "AD 5 CHARLIBERN " + kCrLf);
}

}  // namespace
}  // namespace zel
