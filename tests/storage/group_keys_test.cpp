// A control file whose group table has the starts, counts and chain of its
// index but other group keys (a kill between the two renames of a rebuild,
// or a damaged file) sends key searches to the wrong group: the opening
// check finds it, the index is built again, and every key is found.

#include <filesystem>
#include <string>
#include <vector>

#include "../monkey/view_check.h"
#include "storage_session.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

// Where the 9 characters of group g's key lie in the control file text:
// the header line, then lines of five groups of 24 characters.
std::size_t key_cell(const std::string& ctl, int g) {
  const std::size_t lines = ctl.find("\r\n") + 2;
  return lines + static_cast<std::size_t>((g - 1) / 5) * 122 + static_cast<std::size_t>(24 * ((g - 1) % 5) + 15);
}

// The groups in chain order, by the next column of the control file.
std::vector<int> chain_of(const std::string& ctl) {
  std::vector<int> chain;
  for (int g = 1; g != 0 && chain.size() < 100; g = std::stoi(ctl.substr(key_cell(ctl, g) - 5, 5))) chain.push_back(g);
  return chain;
}

std::string key_of(const std::string& ctl, int g) { return ctl.substr(key_cell(ctl, g), 9); }
void set_key(std::string& ctl, int g, const std::string& key) { ctl.replace(key_cell(ctl, g), 9, key); }

struct Case {
  const char* name;
  void (*spoil)(std::string& ctl, const std::vector<int>& chain);
  bool rebuilt;
};

const Case kCases[] = {
    {"TwoKeysSwapped",
     [](std::string& ctl, const std::vector<int>& c) {
       const std::string k = key_of(ctl, c[1]);
       set_key(ctl, c[1], key_of(ctl, c[2]));
       set_key(ctl, c[2], k);
     },
     true},
    // Still rising along the chain: the first keys of the next group are
    // looked for in this one.
    {"KeyRaisedToTheNextOne", [](std::string& ctl, const std::vector<int>& c) { set_key(ctl, c[1], key_of(ctl, c[2])); },
     true},
    // The group's keys are looked for in the group before it.
    {"KeyLoweredToTheOneBefore",
     [](std::string& ctl, const std::vector<int>& c) { set_key(ctl, c[1], key_of(ctl, c[0])); }, true},
    // Out of order along the chain: the halving over the group keys goes
    // astray.
    {"LastKeyBlank", [](std::string& ctl, const std::vector<int>& c) { set_key(ctl, c.back(), std::string(9, ' ')); },
     true},
    // The key is 5 characters: searches never look further.
    {"PastTheKeyLength",
     [](std::string& ctl, const std::vector<int>& c) { set_key(ctl, c[1], key_of(ctl, c[1]).substr(0, 5) + "XXXX"); },
     false},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class GroupKeys : public testing::TestWithParam<Case> {};

TEST_P(GroupKeys, AreCheckedAtOpeningAndAWrongOneRebuildsTheIndex) {
  const Case& c = GetParam();
  TempHome home;
  make_storage_home(home.path());
  std::vector<std::string> keys;
  {
    StorageSession s(home.path());
    ASSERT_TRUE(s.open(4));
    // 40 keys in a scattered order: groups of 2 to 4 after the splits.
    for (int i = 0; i < 40; ++i) keys.push_back(std::to_string(20010 + 10 * (i * 17 % 40)));
    for (const std::string& k : keys) ASSERT_TRUE(s.add(k, "SALEM"));
    ASSERT_TRUE(s.end_entry());
  }
  ASSERT_TRUE(view_problems(home.path(), "CUST").empty());
  const fs::path ctl_path = home.path() / "B" / "CUST.CTL";
  std::string ctl = file_bytes(ctl_path);
  const std::vector<int> chain = chain_of(ctl);
  ASSERT_GE(chain.size(), 10u);
  c.spoil(ctl, chain);
  std::ofstream(ctl_path, std::ios::binary | std::ios::trunc) << ctl;

  // `zel check` names the group whose key is wrong.
  const std::vector<std::string> problems = view_problems(home.path(), "CUST");
  if (c.rebuilt) {
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().find("its key in the group table is"), std::string::npos) << problems.front();
  } else {
    EXPECT_TRUE(problems.empty()) << problems.front();
  }
  {
    StorageSession s(home.path());
    ASSERT_TRUE(s.open(4));
    bool rebuilt = false;
    for (const std::string& row : s.shown()) rebuilt = rebuilt || row.find("61-NOTE: INDEX OF B:CUST REBUILT") != std::string::npos;
    EXPECT_EQ(rebuilt, c.rebuilt);
    for (const std::string& k : keys) EXPECT_TRUE(s.find(k)) << k;
    // Adds below and above every group's keys land in order.
    for (int k = 20015; k <= 20405; k += 30) ASSERT_TRUE(s.add(std::to_string(k), "NEW"));
    ASSERT_TRUE(s.end_entry());
  }
  const std::vector<std::string> after = view_problems(home.path(), "CUST");
  EXPECT_TRUE(after.empty()) << after.front();
}

INSTANTIATE_TEST_SUITE_P(Spoiled, GroupKeys, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zel
