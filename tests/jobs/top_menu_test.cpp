// Report procedures as a user starts them from the top menu (choice 4),
// through the zel binary with a key script: the menu of the access name's
// procedures, ZELJOBS's list of the steps with what became of each, ZELHUB's
// list of the failed ones, and the menu again; and a report view chosen in
// the ad hoc report, which opens for its report.

#include <gtest/gtest.h>

#include "jobs_home.h"
#include "zel_session.h"

namespace zel {
namespace {

class TopMenuProcedures : public Session {};

TEST_F(TopMenuProcedures, MonthlyRunsFromChoiceFourAndTheMenuComesBack) {
  run("DEMO{ENTER}4{SNAP}1{SNAP}{ENTER}{SNAP}{ENTER}{SNAP}E{SNAP}");
  const auto s = screens();
  ASSERT_GE(s.size(), 5u) << read("stderr");
  EXPECT_TRUE(shows(s[0], "*** REPORT PROCEDURE ***")) << s[0];
  EXPECT_TRUE(shows(s[0], "│ 1. MONTHLY ORDER REPORT")) << s[0];
  for (const char* want : {"*** REPORT PROCEDURE B:MONTHLY ***", " 1. VIEW B:ORDERS USING TABLE=B:MONTHEND  OPTIONS W",
                           " 2. VIEW B:ORDERS USING TABLE=B:MONTHINV  OPTIONS P;F",
                           "    PRINTED ON LPT1: (print/lpt1.txt)", "PROCEDURE B:MONTHLY: 2 OF 2 REPORTS MADE"})
    EXPECT_TRUE(shows(s[1], want)) << want << "\n" << s[1];
  EXPECT_FALSE(shows(s[2], "IS INCORRECT")) << s[2];  // ZELHUB's list: no step failed
  EXPECT_TRUE(shows(s[3], "│ 1. MONTHLY ORDER REPORT")) << s[3];
  EXPECT_TRUE(shows(s[4], "TOP MENU")) << s[4];
  const std::string out = read_all(home() / "print" / "lpt1.txt");
  EXPECT_TRUE(has(out, "MONTH-END ORDERS BY CUSTOMER"));
  EXPECT_EQ(count_of(out, "I N V O I C E"), 13);
}

TEST_F(TopMenuProcedures, AFailedStepIsListedWithItsReasonThenByZelhub) {
  // A second procedure of DEMO: a table that is not there, then a sound step.
  std::ofstream(home() / "B" / "NIGHT.PRC", std::ios::binary)
      << "\"B:ORDERS\",\"B:NOSUCH\",\"W\",\"B\"\r\n\"B:ORDERS\",\"          \",\"P\",\"B\"\r\n";
  std::ofstream(home() / "C" / "SCREEN.ADM", std::ios::binary | std::ios::app)
      << untie_adm_record({"B:NIGHT", "B:NIGHT", "DEMO", "PC", "", int16_bytes(0), "NIGHTLY LIST"});
  run("DEMO{ENTER}42{SNAP}{ENTER}{SNAP}{ENTER}{SNAP}");
  const auto s = screens();
  ASSERT_GE(s.size(), 3u) << read("stderr");
  EXPECT_TRUE(shows(s[0], "    FAILED: 303-TABLE B:NOSUCH IS NOT FOUND")) << s[0];
  EXPECT_TRUE(shows(s[0], " 2. VIEW B:ORDERS  OPTIONS P")) << s[0];
  EXPECT_TRUE(shows(s[0], "PROCEDURE B:NIGHT: 1 OF 2 REPORTS MADE")) << s[0];
  EXPECT_TRUE(shows(s[1], "VIEW B:ORDERS USING TABLE=B:NOSUCH IN PROCEDURE B:NIGHT IS INCORRECT")) << s[1];
  EXPECT_FALSE(shows(s[1], "VIEW B:ORDERS IN PROCEDURE")) << s[1];
  EXPECT_TRUE(shows(s[2], "│ 2. NIGHTLY LIST")) << s[2];
  EXPECT_EQ(count_of(read_all(home() / "print" / "lpt1.txt"), "40 RECORDS PROCESSED"), 1);
}

// F3 at a report on the screen leaves the procedure for the top menu:
// the steps after it are not run.
TEST_F(TopMenuProcedures, FThreeAtAScreenReportLeavesTheProcedure) {
  std::ofstream(home() / "B" / "NIGHT.PRC", std::ios::binary)
      << "\"B:ORDERS\",\"B:ORDSTAT\",\"D\",\"B\"\r\n\"B:ORDERS\",\"          \",\"P\",\"B\"\r\n";
  std::ofstream(home() / "C" / "SCREEN.ADM", std::ios::binary | std::ios::app)
      << untie_adm_record({"B:NIGHT", "B:NIGHT", "DEMO", "PC", "", int16_bytes(0), "NIGHTLY LIST"});
  run("DEMO{ENTER}42{SNAP}{F3}{SNAP}");
  const auto s = screens();
  ASSERT_GE(s.size(), 2u) << read("stderr");
  EXPECT_TRUE(shows(s[0], "ORDERS BY STATUS WITH TOTALS")) << s[0];
  EXPECT_TRUE(shows(s[1], "TOP MENU")) << s[1];
  EXPECT_FALSE(std::filesystem::exists(home() / "print" / "lpt1.txt"));
}

// Entry 6 of DEMO's ad hoc report is the report view of ORDERS: ZELJOBS
// sends it back to be opened, and the ad hoc report of ORDERS follows.
TEST_F(TopMenuProcedures, AReportViewOfTheAdHocReportOpensForItsReport) {
  run("DEMO{ENTER}3{SNAP}6{SNAP}");
  const auto s = screens();
  ASSERT_GE(s.size(), 2u) << read("stderr");
  EXPECT_TRUE(shows(s[0], "│ 6. ORDERS REPORT VIEW (PROCEDURE MONTHLY)")) << s[0];
  EXPECT_TRUE(shows(s[1], "*** ORDERS ***")) << s[1];
  EXPECT_TRUE(shows(s[1], "AD_HOC REPORT")) << s[1];
  EXPECT_TRUE(shows(s[1], "O-OUTPUT")) << s[1];
}

}  // namespace
}  // namespace zel
