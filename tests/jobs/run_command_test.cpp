// `zel run` as a nightly job runs it: the demo's MONTHLY from a shell
// script with its reports found in print/, procedures whose steps cannot
// run (each named with its reason while the sound steps still print),
// procedures refused whole, and the exit status of every kind of call.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "jobs_home.h"

namespace fs = std::filesystem;

namespace zel {
namespace {

TEST(ZelRun, MonthlyFromAShellScriptLeavesItsReportsInPrint) {
  JobsHome h;
  // The home comes from the environment, as a crontab line gives it.
  write_file(h.file("nightly.sh"), "#!/bin/sh\nZEL_HOME=\"$1\" \"$2\" run MONTHLY > \"$3/out\" 2> \"$3/err\"\n");
  // The script's parameters in order: $1 is the home, $2 the zel binary, $3 the directory that
  // receives out and err. Single quotes keep a path with blanks one argument.
  const std::string cmd = "sh '" + h.file("nightly.sh").string() + "' '" + h.home().string() + "' '" + ZEL_BINARY +
                          "' '" + h.dir().string() + "'";
  // std::system returns a wait status, not an exit code, so it goes through WIFEXITED before
  // WEXITSTATUS. The shell ends with the status of its last command, which here is zel's.
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << read_all(h.file("err"));
  EXPECT_EQ(read_all(h.file("err")), "");
  // The whole output is compared, so an extra line fails as surely as a missing one.
  EXPECT_EQ(read_all(h.file("out")),
            "MONTHLY: step 1 (VIEW B:ORDERS USING TABLE=B:MONTHEND, options W): PRINTED ON LPT1: (print/lpt1.txt)\n"
            "MONTHLY: step 2 (VIEW B:ORDERS USING TABLE=B:MONTHINV, options P;F): PRINTED ON LPT1: (print/lpt1.txt)\n"
            "MONTHLY: 2 steps, every report made\n");

  // Both steps print to the same lpt1.txt, so the list and the invoices are told apart by cutting
  // at the first invoice heading.
  const std::string out = h.printed();
  // Step 1: every order by customer, with a total per customer, printed wide.
  const std::size_t invoices = out.find("I N V O I C E");
  // Without a heading the cut below would be at npos, and out.substr(npos) throws; the assertion
  // stops first and shows the output.
  ASSERT_NE(invoices, std::string::npos) << out;
  const std::string list = out.substr(0, invoices);
  EXPECT_TRUE(has(list, "MONTH-END ORDERS BY CUSTOMER"));
  EXPECT_TRUE(has(list, "TOTAL=>CUSTOMER NO. 10015 QUANTITY=12  UNIT PRICE(AVE)=65.63  AMOUNT=322.66")) << list;
  // The leading line end pins the number: 140 RECORDS PROCESSED would not match.
  EXPECT_TRUE(has(list, "\n40 RECORDS PROCESSED\n"));
  EXPECT_TRUE(has(list, "\n" + std::string(132, '=') + "\n"));  // wide print
  // Step 2: the invoices of the 13 open orders, one a page.
  const std::string forms = out.substr(invoices);
  EXPECT_EQ(count_of(out, "I N V O I C E"), 13);
  EXPECT_TRUE(has(forms, "ORDER NO.:    500107"));   // open
  // Looked for in the invoices only, since the list of step 1 covers every order.
  EXPECT_FALSE(has(forms, "ORDER NO.:    500101"));  // shipped
  EXPECT_TRUE(has(forms, " GRAND TOTAL:           QTY   177      TOTAL:   26,482.72")) << forms;
  // Reports change nothing.
  const JobRun check = h.zel({"check", "ORDERS"});
  EXPECT_EQ(check.status, 0) << check.out << check.err;
}

// A procedure of one faulty step and one sound one: the faulty step is
// named with its reason, the sound one prints all the same.
TEST(ZelRun, AStepThatCannotRunIsNamedWithItsReasonAndTheOthersPrint) {
  // `line` becomes step 1 of the procedure, and `reason` is the text expected after "failed: ".
  // Ten blanks in the table's place mean a step without a table.
  struct Case {
    const char* name;
    const char* line;
    // Changes the fresh home before the procedure is added; empty where the demo's own files
    // already give the failure.
    std::function<void(const JobsHome&)> prepare;
    const char* reason;
  };
  // Makes a prepare function that registers a view as a report view (kind DB) of DEMO. Without
  // that record the procedure would be refused whole, and the step's own failure would never be
  // reached.
  auto report_view = [](const char* view) {
    return [view](const JobsHome& h) {
      h.add_record({std::string("B:") + view, std::string("B:") + view, "DEMO", "DB", "", int16_bytes(5), view});
    };
  };
  const Case cases[] = {
      {"a missing table", R"("B:ORDERS","B:NOSUCH","W","B")", {}, "303-TABLE B:NOSUCH IS NOT FOUND"},
      {"another view's table", R"("B:ORDERS","B:OTHER","W","B")",
       [](const JobsHome& h) {
         std::string sel = read_all(h.home() / "B" / "ORDSTAT.SEL");
         // Both names are 12 characters long, so only the owner of the table changes and the rest
         // of the file keeps its place.
         sel.replace(sel.find("B:ORDERS.SCR"), 12, "B:ORDLST.SCR");
         write_file(h.home() / "B" / "OTHER.SEL", sel);
       },
       "304-TABLE B:OTHER BELONGS TO B:ORDLST, NOT TO B:ORDERS"},
      {"a missing form", R"("B:ORDERS","B:INVOICES","P;F","B")", {}, "305-FORM B:ORDERS.FRM IS NOT FOUND"},
      {"a report to the screen", R"("B:ORDERS","B:ORDSTAT","D","B")", {}, "306-ITS REPORT GOES TO THE SCREEN"},
      {"no options: the screen", R"("B:ORDERS","          ","","B")", {}, "306-ITS REPORT GOES TO THE SCREEN"},
      {"a missing screen file", R"("B:GONE","          ","P","B")", report_view("GONE"),
       "300-THE SCREEN FILE B:GONE.SCR IS NOT FOUND"},
      {"an alternate screen", R"("B:CUSTALT","          ","P","B")",
       [](const JobsHome& h) {
         // The data view and the screen view differ in this record, which is what marks CUSTALT as
         // an alternate screen of CUST.
         h.add_record({"B:CUST", "B:CUSTALT", "DEMO", "DB", "CUSTOMER NO.", int16_bytes(5), "CONTACTS"});
       },
       "310-A REPORT STEP SHOWS A MASTER VIEW; B:CUSTALT IS AN ALTERNATE SCREEN OF B:CUST"},
      {"a view without records", R"("B:EMPTY","          ","P","B")",
       [report_view](const JobsHome& h) {
         // Only the screen file is copied: the step gets past the check for a missing screen (300)
         // and stops at the missing records (302).
         fs::copy_file(h.home() / "B" / "ORDERS.SCR", h.home() / "B" / "EMPTY.SCR");
         report_view("EMPTY")(h);
       },
       "302-B:EMPTY HAS NO RECORDS"},
      {"a damaged control file", R"("B:CUST","          ","P","B")",
       [report_view](const JobsHome& h) {
         write_file(h.home() / "B" / "CUST.CTL", "garbage\r\n");
         report_view("CUST")(h);
       },
       "06-CANNOT READ B:CUST FROM DRIVE B:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new home for each case, so that no record, damaged file or print output carries over to
    // the next.
    JobsHome h;
    if (c.prepare) c.prepare(h);
    // The faulty step comes first, so the printing of step 2 proves that the run goes on after a
    // failure.
    h.add_procedure("NIGHT", std::string(c.line) + "\n\"B:ORDERS\",\"          \",\"P\",\"B\"");
    const JobRun run = h.zel({"run", "NIGHT"});
    EXPECT_EQ(run.status, 1);
    // The step's description between the parentheses differs from case to case, so the text before
    // and after it is checked separately.
    EXPECT_TRUE(has(run.err, "zel: run NIGHT: step 1 (")) << run.err;
    EXPECT_TRUE(has(run.err, ") failed: " + std::string(c.reason))) << run.err;
    EXPECT_TRUE(has(run.err, "zel: run NIGHT: 1 of 2 steps failed\n")) << run.err;
    EXPECT_EQ(run.out, "NIGHT: step 2 (VIEW B:ORDERS, options P): PRINTED ON LPT1: (print/lpt1.txt)\n");
    // ORDERS has 40 records. Had step 1 printed a plain list of them despite its fault, the count
    // would be 2.
    EXPECT_EQ(count_of(h.printed(), "40 RECORDS PROCESSED"), 1);
  }
}

// What cannot be run at all runs nothing and says why, with the line.
TEST(ZelRun, AProcedureThatCannotBeRunIsRefusedWhole) {
  struct Case {
    const char* name;
    const char* lines;
    const char* reason;
  };
  // The first case has a sound line before the bad one, and the six lines are each sound: as
  // nothing may print, the procedure has to be judged before its first step runs.
  const Case cases[] = {
      {"a view that is no report view",
       "\"B:ORDERS\",\"          \",\"P\",\"B\"\n\"B:CUST\",\"          \",\"P\",\"B\"",
       "122- FILE B:CUST IN PROCEDURE B:NIGHT IS NOT FOUND\n"
       "zel: run NIGHT: LINE 2 OF B:NIGHT.PRC: B:CUST IS NO REPORT VIEW (KIND DB) OF THE ACCESS NAME DEMO\n"},
      {"a data entry procedure", R"("B:ORDERS","          ","P","M")", "308-B:NIGHT IS A PROCEDURE OF THE DATA ENTRY"},
      {"six lines",
       "\"B:ORDERS\",\"          \",\"P\",\"B\"\n\"B:ORDERS\",\"          \",\"P\",\"B\"\n"
       "\"B:ORDERS\",\"          \",\"P\",\"B\"\n\"B:ORDERS\",\"          \",\"P\",\"B\"\n"
       "\"B:ORDERS\",\"          \",\"P\",\"B\"\n\"B:ORDERS\",\"          \",\"P\",\"B\"",
       "308-B:NIGHT HAS MORE THAN 5 LINES"},
      {"an empty file", "", "121- PROCEDURE B:NIGHT IS NOT FOUND"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JobsHome h;
    // For the empty case this still writes a file of no bytes and its PC record, and the answer is
    // the same as for a procedure not found.
    h.add_procedure("NIGHT", c.lines);
    const JobRun run = h.zel({"run", "NIGHT"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(has(run.err, "zel: run NIGHT: " + std::string(c.reason))) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(h.home() / "print" / "lpt1.txt"));
  }
}

// 0 is a run with every report made, 1 a procedure that is not there, 2 a call that has to be
// worded differently, including one that leaves the access name open.
TEST(ZelRun, ExitStatus) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* err;
    // The default lets a row leave out its last member.
    std::function<void(const JobsHome&)> prepare = {};
  };
  const Case cases[] = {
      {{"run", "monthly.prc"}, 0, ""},
      {{"run", "--access", "demo", "MONTHLY"}, 0, ""},
      {{"run"}, 2, "zel: run wants one procedure\n"},
      {{"run", "MONTHLY", "NIGHT"}, 2, "zel: run wants one procedure\n"},
      {{"run", "--quiet", "MONTHLY"}, 2, "run: unknown option --quiet"},
      {{"run", "MONTHLY", "--access"}, 2, "run: --access needs a value"},
      {{"run", "MON.TH"}, 2, "\"MON.TH\" is not a procedure name"},
      {{"run", "--access", "MANAGER", "MONTHLY"}, 2, "\"MANAGER\" is not an access name"},
      {{"run", "NOSUCH"}, 1, "zel: run NOSUCH: there is no report procedure NOSUCH in this home\n"},
      {{"run", "--access", "VIEW", "MONTHLY"}, 1, "309-THERE IS NO REPORT PROCEDURE MONTHLY OF THE ACCESS NAME VIEW"},
      {{"run", "MONTHLY"},
       2,
       "the procedure belongs to several access names (DEMO, VIEW): name one with --access",
       [](const JobsHome& h) {
         // A second owner for MONTHLY beside DEMO. The other rows run without this record, so
         // there the name alone is enough.
         h.add_record({"B:MONTHLY", "B:MONTHLY", "VIEW", "PC", "", int16_bytes(0), "MONTHLY ORDER REPORT"});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    JobsHome h;
    if (c.prepare) c.prepare(h);
    const JobRun run = h.zel(c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    // An empty text is found in any string, so a row that expects no errors needs the exact
    // comparison.
    if (*c.err == '\0')
      EXPECT_EQ(run.err, "");
    else
      EXPECT_TRUE(has(run.err, c.err)) << run.err;
  }
}

}  // namespace
}  // namespace zel
