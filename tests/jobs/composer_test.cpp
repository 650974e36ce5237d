// A report procedure composed in the utilities (item 4) as a user types it,
// through the zel binary: the procedure file and SCREEN.ADM records it
// writes are the ones ZELHUB reads, so `zel run` prints every step; and
// the answers the composer refuses, each with its message.

#include <gtest/gtest.h>

#include "jobs_home.h"
#include "zel_session.h"

namespace zel {
namespace {

class Composer : public Session {
 protected:
  std::vector<AdmRecord> adm() const {
    const std::string bytes = read_all(home() / "C" / "SCREEN.ADM");
    std::vector<AdmRecord> out;
    for (std::size_t at = 0; at + kAdmReclen <= bytes.size(); at += kAdmReclen)
      out.push_back(tie_adm_record(std::string_view(bytes).substr(at, kAdmReclen)));
    return out;
  }
};

TEST_F(Composer, AComposedProcedureIsReadAndRunAsZelhubReadsOne) {
  const std::size_t before = adm().size();
  run("DEMO{ENTER}76"
      "NIGHT{ENTER}NIGHTLY ORDERS{ENTER}"
      "ORDERS{ENTER}MONTHENDW{ENTER}"        // a wide list, one copy (its table names no form)
      "ORDERS{ENTER}MONTHINVPY2{ENTER}"      // the invoice form, twice
      "CUST{ENTER}{ENTER}P{ENTER}"           // every customer, no table
      "{ENTER}{SNAP}Y{SNAP}{ENTER}{SNAP}");  // no more steps; written
  const auto s = screens();
  ASSERT_GE(s.size(), 3u) << read("stderr");
  EXPECT_TRUE(shows(s[0], "2. VIEW B:ORDERS USING TABLE=B:MONTHINV  OPTIONS P 2;F")) << s[0];
  EXPECT_TRUE(shows(s[0], "3. VIEW B:CUST  OPTIONS P")) << s[0];
  EXPECT_TRUE(shows(s[1], "NIGHT IS WRITTEN; TOP MENU 4 RUNS IT, PRESS ANY KEY")) << s[1];
  EXPECT_TRUE(shows(s[2], "6. COMPOSE A REPORT PROCEDURE")) << s[2];

  EXPECT_EQ(read_all(home() / "B" / "NIGHT.PRC"),
            "\"B:ORDERS\",\"B:MONTHEND\",\"W\",\"B\"\r\n"
            "\"B:ORDERS\",\"B:MONTHINV\",\"P 2;F\",\"B\"\r\n"
            "\"B:CUST\",\"          \",\"P\",\"B\"\r\n");
  // The procedure's record, and CUST as a report view (ORDERS is one already).
  const std::vector<AdmRecord> records = adm();
  ASSERT_EQ(records.size(), before + 2);
  const AdmRecord& pc = records[before];
  EXPECT_EQ(pc.data_view + pc.screen_view + pc.access + pc.kind, "B:NIGHT   B:NIGHT   DEMOPC");
  EXPECT_EQ(pc.description.substr(0, 15), "NIGHTLY ORDERS ");
  const AdmRecord& db = records[before + 1];
  EXPECT_EQ(db.data_view + db.screen_view + db.access + db.kind + db.key_name,
            "B:CUST    B:CUST    DEMODBCUSTOMER NO.");
  EXPECT_EQ(adm_key_length(db), 5);

  // Run from the command line, each step prints as composed.
  const JobRun job = run_zel(dir_.path(), {"run", "--home", home().string(), "NIGHT"});
  EXPECT_EQ(job.status, 0) << job.err;
  const std::string out = read_all(home() / "print" / "lpt1.txt");
  EXPECT_TRUE(has(out, "MONTH-END ORDERS BY CUSTOMER"));
  EXPECT_EQ(count_of(out, "I N V O I C E"), 26);
  EXPECT_EQ(count_of(out, "RECORDS PROCESSED"), 2);
  EXPECT_TRUE(has(out, "\n30 RECORDS PROCESSED\n"));
}

TEST_F(Composer, RefusedAnswersAreNamedAndAskedAgainAndNothingIsWrittenWithoutYes) {
  const std::string adm_before = read_all(home() / "C" / "SCREEN.ADM");
  run("DEMO{ENTER}76"
      "MONTHLY{ENTER}{SNAP}N"     // exists: not composed anew
      "CUST{ENTER}{SNAP}{ENTER}"  // a view's name
      "LATE{ENTER}{ENTER}"
      "{ENTER}{SNAP}{ENTER}"  // no step yet
      "NOSUCH{ENTER}{SNAP}{ENTER}"
      "CUSTALT{ENTER}{SNAP}{ENTER}"
      "CUST{ENTER}{SNAP}ORDSTAT{ENTER}{SNAP}{ENTER}{ENTER}"
      "X{SNAP}{ENTER}D"  // the screen: no copies asked
      "{ENTER}{SNAP}N{SNAP}");
  const auto s = screens();
  ASSERT_GE(s.size(), 10u) << read("stderr");
  const char* const want[] = {
      "PROCEDURE MONTHLY EXISTS: COMPOSE IT ANEW (Y/N) =>",
      "311-THE NAME CUST IS IN USE",
      "312-A PROCEDURE NEEDS A STEP",
      "313-THERE IS NO VIEW NOSUCH OF THE ACCESS NAME DEMO",
      "314-CUSTALT IS AN ALTERNATE SCREEN OF CUST: A REPORT STEP SHOWS A MASTER VIEW",
      "TABLES OF CUST: NONE",
      "315-THERE IS NO TABLE ORDSTAT OF THE VIEW CUST",
      "318-THE OUTPUT IS P, W OR D",
      "WRITE PROCEDURE LATE WITH 1 STEP (Y/N) =>",
      "6. COMPOSE A REPORT PROCEDURE",
  };
  for (std::size_t i = 0; i < std::size(want); ++i) EXPECT_TRUE(shows(s[i], want[i])) << want[i] << "\n" << s[i];
  EXPECT_FALSE(fs::exists(home() / "B" / "LATE.PRC"));
  EXPECT_EQ(read_all(home() / "C" / "SCREEN.ADM"), adm_before);
}

}  // namespace
}  // namespace zel
