// ZELASK in zel on the demo home, between the real ZELHUB and ZELENTRY:
// each way in and each way out lands where the receiver can go on.

#include "zel_session.h"

namespace zel {
namespace {

constexpr const char* kCustomers = "demo{ENTER}1cust{ENTER}";
constexpr const char* kEndView = "58";  // end the view, end zel

// Row r (1-based) of a screen written by zel.
std::string screen_row(const std::string& screen, int r) {
  std::size_t at = 0;
  for (int i = 1; i < r && at != std::string::npos; ++i) {
    at = screen.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  if (at == std::string::npos) return {};
  return screen.substr(at, screen.find('\n', at) - at);
}

TEST_F(Session, AdHocReportMenusAndBackToTheHub) {
  // The report type menu, then leaving from the output menu: ZELHUB takes
  // the view back and counts its records.
  ASSERT_EQ(run(std::string(kCustomers) + "3{SNAP}OT{SNAP}S{SNAP}E{SNAP} " + kEndView), 0);
  const std::vector<std::string> s = screens();
  ASSERT_EQ(s.size(), 5u);
  EXPECT_TRUE(shows(s[0], "FIELD_NUMBER"));
  EXPECT_TRUE(shows(screen_row(s[0], 3), " 1CUSTOMER NO.: _____"));
  EXPECT_TRUE(shows(screen_row(s[0], 21), "  AD_HOC REPORT  "));
  EXPECT_TRUE(shows(screen_row(s[1], 21), "REPORT TYPE"));
  EXPECT_TRUE(shows(screen_row(s[2], 21), "\u2514 SUMMARY ONLY "));
  EXPECT_TRUE(shows(s[3], "B:CUST CONTAINS  30  RECORDS, PRESS ANY KEY TO PROCEED"));
}

TEST_F(Session, FieldSelectionFromDataEntryAndBack) {
  ASSERT_EQ(run(std::string(kCustomers) + "1S3{ENTER}{SNAP}R{SNAP}E " + kEndView), 0);
  const std::vector<std::string> s = screens();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_TRUE(shows(screen_row(s[0], 21), " UPDATE & BROWSE "));
  EXPECT_TRUE(shows(screen_row(s[0], 21), " FIELDS SELECTED "));
  EXPECT_TRUE(shows(s[1], "A-ADD RECORDS"));  // the entry menu again
}

TEST_F(Session, MultiRecordDeletionNeedsAQuery) {
  ASSERT_EQ(run(std::string(kCustomers) + "2D{SNAP}xE{SNAP}" + kEndView), 0);
  const std::vector<std::string> s = screens();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_TRUE(shows(screen_row(s[0], 22), "CANNOT BE DONE WITHOUT QUERY"));
  EXPECT_EQ(screen_row(s[0], 23), "   , PRESS ANY KEY TO PROCEED");
  EXPECT_TRUE(shows(s[1], "DATA ENTRY AND AD_HOC REPORT"));  // ZELHUB's menu
}

}  // namespace
}  // namespace zel
