// ZELMEND as a user meets it: a list on the screen ended with F3 offers
// its records one by one in the view's form; a corrected record is stored
// through data entry (its checks and lookups included) and the other
// indexes of the file follow when data entry ends.

#include <gtest/gtest.h>

#include "pack/zel_job.h"
#include "zel_session.h"

namespace zel {
namespace {

class Mend : public Session {
 protected:
  JobRun job(const std::vector<std::string>& args) {
    std::vector<std::string> all = args;
    all.insert(all.begin() + 1, {"--home", home().string()});
    return run_zel(home().parent_path(), all);
  }
};

TEST_F(Mend, CorrectsTheRecordsOfAListOneByOneAndTheCityIndexFollows) {
  const std::string before = job({"export", "CUST"}).out;
  const std::string keys =
      "DEMO{ENTER}1cust{ENTER}1OTFD{F3}"
      "{ENTER}{ENTER}{ENTER}ALBANY{END}"                                       // 1: the city corrected
      "{F1}"                                                                   // 2: skipped
      "{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{SNAP}"  // 3: walked, unchanged
      "{F4}{SNAP}{F3}{SNAP}"                                                   // help, and back
      "{F3}{SNAP}{ENTER}{SNAP}"                                                // the end, data entry
      "E 58";
  ASSERT_EQ(run(keys), 0) << read("stderr");
  const auto s = screens();
  ASSERT_EQ(s.size(), 6u);
  EXPECT_TRUE(shows(s[0], "CORRECTING: RECORD 4 OF 30 OF THE LIST")) << s[0];
  EXPECT_TRUE(shows(s[0], "CUSTOMER NO.: 10022")) << s[0];
  EXPECT_TRUE(shows(s[1], "2.11.1    CORRECTING THE RECORDS OF A LIST")) << s[1];
  EXPECT_TRUE(shows(s[2], "CORRECTING: RECORD 4 OF 30 OF THE LIST")) << s[2];
  EXPECT_TRUE(shows(s[2], "F3 = END THE CORRECTIONS")) << s[2];
  EXPECT_TRUE(shows(s[3], "1 RECORD CORRECTED")) << s[3];
  EXPECT_TRUE(shows(s[4], "A-ADD RECORDS")) << s[4];

  // Only the first record changed; the index of CUSTCITY (customers by
  // city) holds it at its new city, as the check of CUST finds.
  std::string want = before;
  const auto at = want.find("971 ELM ST,SALEM,");
  ASSERT_NE(at, std::string::npos) << before;
  want.replace(at, 17, "971 ELM ST,ALBANY,");
  EXPECT_EQ(job({"export", "CUST"}).out, want);
  const JobRun check = job({"check", "CUST"});
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  EXPECT_EQ(check.err, "") << "no index waits for a rebuild";
  const std::string ins = read_all(home() / "B/CUSTCITY.INS");
  EXPECT_LT(ins.find("10001ALBANY"), ins.find("10015AUSTIN")) << "ALBANY comes first by city";
}

TEST_F(Mend, ASortedListOffersItsRecordsInItsOrderAndTheLookupChecksTheCustomer) {
  // ORDERS sorted by status: the list and the corrections begin with the
  // closed orders. 99999 is no customer and is refused; 10001 brings the
  // name of ANNA KLEIN.
  const std::string keys =
      "DEMO{ENTER}1orders{ENTER}1SS{ENTER}9{ENTER}B{ENTER}R{ENTER}T{ENTER}8{ENTER}S{ENTER}R{ENTER}R{ENTER}"
      "OTFD{F3}{SNAP}"
      "{ENTER}99999{SNAP}10001{SNAP}{END}{SNAP}{F3}{ENTER}E 58";
  ASSERT_EQ(run(keys), 0) << read("stderr");
  const auto s = screens();
  ASSERT_EQ(s.size(), 5u);
  EXPECT_TRUE(shows(s[0], "ORDER NO.:    500104")) << s[0];
  EXPECT_TRUE(shows(s[0], "RECORD 1 OF 40 OF THE LIST")) << s[0];
  EXPECT_TRUE(shows(s[1], "CUSTOMER NO.: 99999       NAME: TINA GARCIA")) << s[1];
  EXPECT_TRUE(shows(s[2], "CUSTOMER NO.: 10001       NAME: ANNA KLEIN")) << s[2];
  EXPECT_TRUE(shows(s[3], "ORDER NO.:    500113")) << s[3];
  EXPECT_TRUE(shows(s[3], "RECORD 2 OF 40 OF THE LIST")) << s[3];
  const std::string out = job({"export", "ORDERS"}).out;
  EXPECT_TRUE(shows(out, "500104,10001,12/04/2025,PENS BLUE (12),34,174.89,5946.26,C,ANNA KLEIN")) << out;
  const JobRun check = job({"check", "ORDERS"});
  EXPECT_EQ(check.status, 0) << check.out << check.err;
}

TEST_F(Mend, TheListOfAQueryOffersItsRecordsOnly) {
  // A key range (the query names the key field) and a query that finds
  // nothing: the corrections offer what the list showed.
  struct Case {
    const char* query;
    const char* list;
    const char* offered;
  };
  for (const Case& c : {Case{"#1>=10100 AND #1<10150", "7 RECORDS PROCESSED", "CORRECTING: RECORD 1 OF 7 OF THE LIST"},
                        Case{"#3=NOBODY", "0 RECORDS PROCESSED", "THE LIST HOLDS NO RECORDS TO CORRECT"}}) {
    ASSERT_EQ(run(std::string("DEMO{ENTER}1cust{ENTER}1SQ") + c.query + "{ENTER}ROTFD{SNAP}{F3}{SNAP}{F3}{ENTER}E 58"), 0)
        << read("stderr");
    const auto s = screens();
    ASSERT_GE(s.size(), 2u) << c.query;
    EXPECT_TRUE(shows(s[0], c.list)) << s[0];
    EXPECT_TRUE(shows(s[1], c.offered)) << s[1];
  }
}

}  // namespace
}  // namespace zel
