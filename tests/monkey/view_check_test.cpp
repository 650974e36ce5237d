// The file check itself: silent on the demo's files, and it sees an index
// entry that points at the wrong record and a control file that counts
// records the index does not hold.

#include <gtest/gtest.h>

#include <fstream>

#include "temp_home.h"
#include "view_check.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

class ViewCheck : public ::testing::Test {
 protected:
  void SetUp() override { fs::copy(ZEL_DEMO_DIR, home(), fs::copy_options::recursive); }
  fs::path home() const { return dir_.path() / "home"; }
  void patch(const std::string& name, std::size_t at, const std::string& bytes) {
    std::fstream f(home() / name, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(at));
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  TempHome dir_;
};

TEST_F(ViewCheck, FindsNothingOnTheDemoFiles) {
  for (const char* view : {"CUST", "ORDERS"}) EXPECT_EQ(view_problems(home(), view), std::vector<std::string>{}) << view;
}

TEST_F(ViewCheck, SeesAnEntryWhoseRecordHoldsAnotherKey) {
  patch("B/CUST.IND", 0, std::string("\x02\x00", 2));  // the first entry now names record 2
  const std::vector<std::string> p = view_problems(home(), "CUST");
  ASSERT_FALSE(p.empty());
  std::string all;
  for (const std::string& s : p) all += s + "\n";
  EXPECT_NE(all.find("indexed twice"), std::string::npos) << all;
  EXPECT_NE(all.find("id 1 is not indexed"), std::string::npos) << all;
  EXPECT_NE(all.find("in the record"), std::string::npos) << all;
}

TEST_F(ViewCheck, SeesAControlFileThatDisagreesWithItsTable) {
  std::ofstream(home() / "B/CUST.CTL", std::ios::binary | std::ios::trunc)
      << " 5  31  1  40  32  31 \r\n    1   30    010204" << std::string(100, ' ') << "\r\n";
  const std::vector<std::string> p = view_problems(home(), "CUST");
  ASSERT_EQ(p.size(), 1u);
  EXPECT_NE(p[0].find("06-CANNOT READ B:CUST"), std::string::npos) << p[0];
}

}  // namespace
}  // namespace zel
