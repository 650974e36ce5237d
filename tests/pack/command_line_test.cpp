// The jobs of the command line run as a user runs them from a shell: the
// demo's CUST out to CSV and into another view, a damaged index rebuilt,
// CSV files that are not what the import wants, and the usage errors.

#include <gtest/gtest.h>

#include <sys/file.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/home_lock.h"
#include "zel_job.h"

namespace fs = std::filesystem;

namespace zel {
namespace {


// The view's records as CSV, which must pass the check.
std::string exported(const DemoHome& h, const std::string& view) {
  const JobRun run = h.zel({"export", view});
  EXPECT_EQ(run.status, 0) << run.err;
  return run.out;
}

void expect_sound(const DemoHome& h, const std::string& view) {
  const JobRun run = h.zel({"check", view});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
}

TEST(CommandLine, CustGoesOutToCsvThroughPythonAndIntoANewView) {
  DemoHome h;
  write_file(h.file("cust.csv"), exported(h, "CUST"));
  // A spreadsheet-like reader changes every key and one name.
  write_file(h.file("change.py"), R"(import csv, sys
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    rows = list(csv.reader(f))
assert rows[0][0] == 'CUSTOMER NO.' and rows[0][1] == 'NAME', rows[0]
assert len(rows) == 31, len(rows)
for r in rows[1:]:
    r[0] = str(int(r[0]) + 50000)
rows[1][1] = 'ANNA "NAN" KLEIN, JR.'
with open(sys.argv[2], 'w', newline='', encoding='utf-8') as f:
    csv.writer(f).writerows(rows)
)");
  ASSERT_EQ(std::system(("python3 '" + h.file("change.py").string() + "' '" + h.file("cust.csv").string() + "' '" +
                         h.file("new.csv").string() + "'")
                            .c_str()),
            0);
  fs::copy_file(h.home() / "B/CUST.SCR", h.home() / "B/NEWCUST.SCR");
  const JobRun dry = h.zel({"import", "NEWCUST", h.file("new.csv").string(), "--dry-run"});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_FALSE(fs::exists(h.home() / "B/NEWCUST.DAT"));
  const JobRun run = h.zel({"import", "NEWCUST", h.file("new.csv").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("30 records added"), std::string::npos) << run.out;
  expect_sound(h, "CUST");
  expect_sound(h, "NEWCUST");
  // What comes out again is what went in, byte for byte as the writer
  // quoted it (the csv module ends rows with CR LF, as the export does).
  EXPECT_EQ(exported(h, "NEWCUST"), read_all(h.file("new.csv")));
  // Once in, the same rows are keys that exist already: refused whole.
  const JobRun again = h.zel({"import", "NEWCUST", h.file("new.csv").string()});
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("line 2: the key \"60001\" is in NEWCUST already"), std::string::npos) << again.err;
  EXPECT_NE(again.err.find("30 of 30 rows rejected; nothing was imported"), std::string::npos) << again.err;
}

TEST(CommandLine, ADamagedIndexOrControlFileIsRebuiltWithEveryRecordFindable) {
  DemoHome h;
  const std::string before = exported(h, "CUST");
  {
    std::fstream ind(h.home() / "B/CUST.IND", std::ios::binary | std::ios::in | std::ios::out);
    ind.seekp(0);
    ind << std::string(40, '\x07');
  }
  const JobRun broken = h.zel({"check", "CUST"});
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.err.find("zel rebuild CUST"), std::string::npos) << broken.err;
  const JobRun run = h.zel({"rebuild", "CUST"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("30 records"), std::string::npos) << run.out;
  expect_sound(h, "CUST");
  EXPECT_EQ(exported(h, "CUST"), before);
  // A control file of noise: the data file's records are all taken.
  write_file(h.home() / "B/CUST.CTL", "\x01\x02 garbage \xff\r\n");
  const JobRun noise = h.zel({"rebuild", "CUST"});
  ASSERT_EQ(noise.status, 0) << noise.err;
  EXPECT_NE(noise.err.find("cannot be trusted"), std::string::npos) << noise.err;
  expect_sound(h, "CUST");
  EXPECT_EQ(exported(h, "CUST"), before);
}

TEST(CommandLine, RebuildRefusesACutDataFileAndMakesAnEmptyViewSound) {
  DemoHome h;
  std::ofstream(h.home() / "B/CUST.DAT", std::ios::binary | std::ios::app) << "half a record";
  const std::string ctl = read_all(h.home() / "B/CUST.CTL");
  const JobRun cut = h.zel({"rebuild", "CUST"});
  EXPECT_EQ(cut.status, 1);
  EXPECT_NE(cut.err.find("not a whole number of 104-byte records"), std::string::npos) << cut.err;
  EXPECT_EQ(read_all(h.home() / "B/CUST.CTL"), ctl);

  fs::copy_file(h.home() / "B/CUST.SCR", h.home() / "B/EMPTY.SCR");
  const JobRun empty = h.zel({"rebuild", "EMPTY"});
  EXPECT_EQ(empty.status, 0) << empty.err;
  EXPECT_NE(empty.out.find("0 records"), std::string::npos) << empty.out;
  expect_sound(h, "EMPTY");
  EXPECT_EQ(exported(h, "EMPTY"), "CUSTOMER NO.,NAME,STREET,CITY,STATE,PHONE,BALANCE,SINCE,RATING (A/B/C)\r\n");
}

TEST(CommandLine, RebuildBringsBackTheAlternatesIndexAndCutsWhatDeletesLeft) {
  DemoHome h;
  const std::string before = exported(h, "CUST"), cts = read_all(h.home() / "B/CUSTCITY.CTS");
  // CUSTCITY (customers by city) has an index of its own; noise in it is
  // found by the check of CUST, and the rebuild of CUST builds it again.
  write_file(h.home() / "B/CUSTCITY.INS", std::string(512, '\x07'));
  // The record a delete leaves past the last one is read by nothing.
  std::ofstream(h.home() / "B/CUST.DAT", std::ios::binary | std::ios::app) << std::string(104, 'x');
  for (const char* view : {"CUST", "CUSTCITY"}) {
    const JobRun broken = h.zel({"check", view});
    EXPECT_EQ(broken.status, 1) << view;
    EXPECT_NE((broken.out + broken.err).find("CUSTCITY"), std::string::npos) << broken.out << broken.err;
  }
  // The alternate's own name rebuilds its master.
  const JobRun run = h.zel({"rebuild", "CUSTCITY"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("CUSTCITY is an alternate screen of CUST"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("rebuilt B:CUSTCITY.INS"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("cut from 31 to 30 records"), std::string::npos) << run.err;
  EXPECT_EQ(fs::file_size(h.home() / "B/CUST.DAT"), 30u * 104u);
  expect_sound(h, "CUST");
  EXPECT_EQ(exported(h, "CUST"), before);
  EXPECT_EQ(read_all(h.home() / "B/CUSTCITY.CTS"), cts);
  const JobRun city = h.zel({"check", "CUSTCITY"});
  EXPECT_EQ(city.out, "CUSTCITY: ok, 30 records\n") << city.err;
  // An alternate has no files of its own to write: the jobs say whose
  // records it shows rather than make an empty view of its name.
  write_file(h.file("c.csv"), "CUSTOMER NO.,NAME,CITY\r\n20001,EVE,SALEM\r\n");
  const JobRun import = h.zel({"import", "CUSTCITY", h.file("c.csv").string()});
  EXPECT_EQ(import.status, 1);
  EXPECT_NE(import.err.find("CUSTCITY is an alternate screen of CUST"), std::string::npos) << import.err;
  for (const char* ext : {".DAT", ".IND", ".CTL"}) EXPECT_FALSE(fs::exists(h.home() / ("B/CUSTCITY" + std::string(ext))));
}

TEST(CommandLine, AnImportChecksALookupFieldAndFillsWhatTheLookupCopies) {
  DemoHome h;
  // ORDERS looks its CUSTOMER NO. up in CUST and copies the NAME.
  const std::string head = "ORDER NO.,CUSTOMER NO.,ORDER DATE,ITEM,QUANTITY,UNIT PRICE,AMOUNT,STATUS (O/S/C),NAME\r\n";
  const std::string dat = read_all(h.home() / "B/ORDERS.DAT");
  write_file(h.file("bad.csv"), head + "600001,10001,01/02/2026,PEN,1,2.00,2.00,O,\r\n"
                                       "600002,99999,01/02/2026,PEN,1,2.00,2.00,O,\r\n");
  const JobRun bad = h.zel({"import", "ORDERS", h.file("bad.csv").string()});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("line 3: field CUSTOMER NO.: \"99999\" is no key of B:CUST"), std::string::npos) << bad.err;
  EXPECT_EQ(bad.err.find("line 2"), std::string::npos) << bad.err;
  EXPECT_EQ(read_all(h.home() / "B/ORDERS.DAT"), dat);
  // An empty NAME is filled from the customer; a NAME given is kept.
  write_file(h.file("good.csv"), head + "600001,10001,01/02/2026,PEN,1,2.00,2.00,O,\r\n"
                                        "600003,10008,01/02/2026,PEN,1,2.00,2.00,O,B. BAKER\r\n");
  const JobRun good = h.zel({"import", "ORDERS", h.file("good.csv").string()});
  ASSERT_EQ(good.status, 0) << good.err;
  const std::string out = exported(h, "ORDERS");
  EXPECT_NE(out.find("600001,10001,01/02/2026,PEN,1,2.00,2.00,O,ANNA KLEIN\r\n"), std::string::npos) << out;
  EXPECT_NE(out.find("600003,10008,01/02/2026,PEN,1,2.00,2.00,O,B. BAKER\r\n"), std::string::npos) << out;
  expect_sound(h, "ORDERS");
  // A lookup that cannot be built could check nothing: the import is refused.
  fs::rename(h.home() / "B/CUST.SCR", h.home() / "B/CUST.OLD");
  write_file(h.file("one.csv"), head + "600004,10001,01/02/2026,PEN,1,2.00,2.00,O,\r\n");
  const JobRun blind = h.zel({"import", "ORDERS", h.file("one.csv").string()});
  EXPECT_EQ(blind.status, 1);
  EXPECT_NE(blind.err.find("27-CANNOT READ LOOKUP SCREEN B:CUST; nothing was imported"), std::string::npos) << blind.err;
  EXPECT_EQ(exported(h, "ORDERS"), out);
}

TEST(CommandLine, AnImportBringsTheAlternatesIndexUpToDate) {
  DemoHome h;
  write_file(h.file("c.csv"), "CUSTOMER NO.,NAME,CITY,STATE,SINCE,RATING (A/B/C)\r\n20001,EVE,AARDVARK,OR,01/31/2020,A\r\n");
  const JobRun run = h.zel({"import", "CUST", h.file("c.csv").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const JobRun check = h.zel({"check", "CUST"});
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  EXPECT_EQ(check.err, "") << "CUSTCITY holds the new record: nothing waits for a rebuild";
  EXPECT_EQ(read_all(h.home() / "B/CUSTCITY.INS").find("20001AARDVARK"), 2u) << "first by city";
}

// What the import of each file gives CUST: the status, a text of stderr
// (or of stdout when it succeeds), and the view as sound as before.
struct CsvCase {
  const char* name;
  std::string bytes;
  int status;
  const char* says;
};

const std::string kHeader = "CUSTOMER NO.,NAME,STREET,CITY,STATE,PHONE,BALANCE,SINCE,RATING (A/B/C)";
const std::string kRow = "20001,EVE,1 MAIN ST,SALEM,OR,555-1234,12.50,01/31/2020,A";

std::string many_rows(int n) {
  std::string s = kHeader + "\n";
  for (int i = 0; i < n; ++i) s += std::to_string(100000 + i) + ",X,,,OR,,1,01/01/2020,A\n";
  return s;
}

TEST(CommandLine, CsvFilesAreAddedWholeOrRefusedWithTheirLine) {
  const std::vector<CsvCase> cases = {
      {"bom and crlf", "\xEF\xBB\xBF" + kHeader + "\r\n" + kRow + "\r\n", 0, "1 records added"},
      {"lf and no last line end", kHeader + "\n" + kRow, 0, "1 records added"},
      {"by position, no header", kRow + "\n", 0, "1 records added"},
      {"labels in another order and case", "name,customer no.,state,since,rating (a/b/c)\nEVE,20001,OR,01/31/2020,A\n", 0,
       "1 records added"},
      {"quotes inside quotes", kHeader + "\n20001,\"EVE \"\"E\"\", JR\",,,OR,,1,01/31/2020,A\n", 0, "1 records added"},
      {"a quote left open", kHeader + "\n" + kRow + "\n20002,\"EVE,,,OR,,1,01/31/2020,A\n", 1,
       "line 3: a quote opened on line 3 is never closed"},
      {"a quote inside a bare value", kHeader + "\n20002,EV\"E,,,OR,,1,01/31/2020,A\n", 1, "line 2: a quote inside value 2"},
      {"fewer columns", kHeader + "\n" + kRow + "\n20002,EVE\n", 1, "line 3: 2 values, the header has 9"},
      {"more columns", kHeader + "\n" + kRow + ",EXTRA\n", 1, "line 2: 10 values, the header has 9"},
      {"a value too long", kHeader + "\n20002," + std::string(30, 'E') + ",,,OR,,1,01/31/2020,A\n", 1,
       "has 30 characters, the field holds 24"},
      {"not a number", kHeader + "\n20002,EVE,,,OR,,12X,01/31/2020,A\n", 1, "field BALANCE: \"12X\" is not a number"},
      {"an impossible date", kHeader + "\n20002,EVE,,,OR,,1,02/30/2021,A\n", 1, "field SINCE: \"02/30/2021\" is not a date"},
      {"a key that exists", kHeader + "\n10001,EVE,,,OR,,1,01/31/2020,A\n", 1, "line 2: the key \"10001\" is in CUST already"},
      {"a key twice in the file", kHeader + "\n" + kRow + "\n" + kRow + "\n", 1,
       "line 3: the key \"20001\" is on line 2 already"},
      {"an empty key", kHeader + "\n,EVE,,,OR,,1,01/31/2020,A\n", 1, "the key field CUSTOMER NO. is empty"},
      {"a label no field has", "CUSTOMER NO.,SHOE SIZE\n20001,44\n", 1, "column 2 \"SHOE SIZE\" names no field of CUST"},
      {"no key column", "NAME,CITY\nEVE,SALEM\n", 1, "no column for the key field CUSTOMER NO."},
      {"a character the set cannot store", kHeader + "\n20002,EVE \xE2\x82\xAC,,,OR,,1,01/31/2020,A\n", 1,
       "which the character set cannot store"},
      {"text that is not UTF-8", kHeader + "\n20002,EVE \xFF,,,OR,,1,01/31/2020,A\n", 1, "is not UTF-8 text"},
      {"an empty file", "", 1, "the file holds no rows"},
      {"only line ends", "\r\n\n\r\n", 1, "the file holds no rows"},
      {"a binary file", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10) + "\x03\0>\0", 1, "a NUL byte"},
      {"more rows than the view may hold", many_rows(40000), 1, "would pass its limit of 32000 records"},
  };
  DemoHome h;
  const std::string before = exported(h, "CUST");
  for (const CsvCase& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(h.file("in.csv"), c.bytes);
    const JobRun run = h.zel({"import", "CUST", h.file("in.csv").string()});
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE((c.status == 0 ? run.out : run.err).find(c.says), std::string::npos) << run.out << run.err;
    expect_sound(h, "CUST");
    if (c.status == 0) {
      // Taken back out, so that every case starts from the demo's CUST.
      fs::copy(ZEL_DEMO_DIR "/B", h.home() / "B", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    EXPECT_EQ(exported(h, "CUST"), before);
  }
}

TEST(CommandLine, AnExportToAReaderThatHasGoneEndsQuietlyWithStatus1) {
  DemoHome h;
  const JobRun run = h.zel({"export", "CUST", "--format", "text"}, true);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "");
}

TEST(CommandLine, TextExportAndChosenFields) {
  DemoHome h;
  const JobRun run = h.zel({"export", "CUST", "--fields", "2,1", "--format", "text"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.substr(0, run.out.find('\n', run.out.find('\n') + 1) + 1),
            "NAME                     CUSTOMER NO.\nANNA KLEIN               10001\n");
  const JobRun wrong = h.zel({"export", "CUST", "--fields", "12"});
  EXPECT_EQ(wrong.status, 1);
  EXPECT_NE(wrong.err.find("there is no field 12: CUST has 9 fields"), std::string::npos) << wrong.err;
}

TEST(CommandLine, UsageErrorsGive2AndFailuresGive1) {
  DemoHome h;
  const std::vector<std::vector<std::string>> usage = {
      {"check"}, {"check", "CUST", "ORDERS"}, {"import", "CUST"}, {"export", "CUST", "--format", "xml"},
      {"export", "CUST", "--fields", "1,,3"}, {"rebuild", "CUST", "--dry-run"}, {"export", "CUST", "--fields"}};
  for (const auto& args : usage) {
    const JobRun run = h.zel(args);
    EXPECT_EQ(run.status, 2) << args[0] << " " << run.err;
    // the reason, then one line that points to the help page
    const std::string pointer = "\nzel: run zel --help for the options\n";
    ASSERT_GT(run.err.size(), pointer.size()) << run.err;
    EXPECT_EQ(run.err.substr(run.err.size() - pointer.size()), pointer) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
  }
  const JobRun version = run_zel(h.dir(), {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("zel ", 0), 0u) << version.out;
  const JobRun help = run_zel(h.dir(), {"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* word : {"check", "rebuild", "export", "import", "--version"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word;

  const JobRun missing = h.zel({"check", "NOSUCH"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("zel: check NOSUCH"), std::string::npos) << missing.err;
  const JobRun no_file = h.zel({"import", "CUST", h.file("none.csv").string()});
  EXPECT_EQ(no_file.status, 1);
  EXPECT_NE(no_file.err.find("cannot read"), std::string::npos) << no_file.err;
}

// --help and --version are answered wherever they stand before "--", with
// the menus' options and in a job alike, before anything is checked or made
// (the home named here does not exist and is not made).
TEST(CommandLine, HelpAndVersionAreAnsweredWhereverTheyStand) {
  TempHome dir;
  const std::string home = (dir.path() / "new").string();
  const std::string version = "zel 1.", help = "zel: a menu-driven database";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string start;  // of stdout, or of stderr for a usage error
  };
  const std::vector<Case> cases = {
      {{"--version"}, 0, version},
      {{"--home", home, "--version"}, 0, version},
      {{"--version", "--home", home}, 0, version},
      {{"--home=" + home, "--keys", "none.keys", "--screen", "none.txt", "--version"}, 0, version},
      {{"--bogus", "--version"}, 0, version},
      {{"check", "--home", home, "CUST", "--version"}, 0, version},
      {{"run", "--version"}, 0, version},
      {{"--home", home, "-h"}, 0, help},
      {{"export", "CUST", "--help"}, 0, help},
      {{"--version", "--help"}, 0, version},
      {{"--help", "--version"}, 0, help},
      // After "--" they are words, not options.
      {{"--home", home, "--", "--version"}, 2, "zel: unknown command --version"},
      {{"--", "--help"}, 2, "zel: unknown command --help"},
      {{"--home", home, "--versions"}, 2, "zel: unknown option --versions"},
  };
  for (const Case& c : cases) {
    const JobRun run = run_zel(dir.path(), c.args);
    std::string line;
    for (const std::string& a : c.args) line += " " + a;
    EXPECT_EQ(run.status, c.status) << line << "\n" << run.out << run.err;
    const std::string& said = c.status == 0 ? run.out : run.err;
    EXPECT_EQ(said.rfind(c.start, 0), 0u) << line << "\n" << said;
  }
  EXPECT_FALSE(fs::exists(home));
}

TEST(CommandLine, TheJobsWaitForNoOneAndTakeTheLockOfTheHome) {
  DemoHome h;
  HomeLock lock;
  std::string error;
  ASSERT_TRUE(lock.acquire(h.home(), error)) << error;
  for (const char* job : {"check", "rebuild", "export"}) {
    const JobRun run = h.zel({job, "CUST"});
    EXPECT_EQ(run.status, 1) << job;
    EXPECT_NE(run.err.find("zel: "), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace zel

namespace zel {
namespace {

// The rebuild as a user reaches it in the menus: the utilities menu, item
// 3, a view's name; the control file of noise is sound again afterwards.
TEST(PackMenu, TheUtilitiesMenuRebuildsAViewByName) {
  DemoHome h;
  const std::string before = exported(h, "CUST");
  write_file(h.home() / "B/CUST.CTL", "noise\r\n");
  write_file(h.file("keys"), "demo{ENTER}7{ENTER}{SNAP}3{ENTER}1{ENTER}cust{ENTER}{SNAP}{ENTER}nosuch{ENTER}{SNAP}{ENTER}{F3}{F3}{F3}{SNAP}8{ENTER}");
  const JobRun run = run_zel(h.dir(), {"--home", h.home().string(), "--keys", h.file("keys").string(), "--screen",
                                       h.file("screen").string()});
  const std::string screens = read_all(h.file("screen"));
  EXPECT_NE(screens.find("REBUILD A VIEW'S FILES"), std::string::npos);
  EXPECT_NE(screens.find("REBUILT B:CUST: 30 RECORDS"), std::string::npos) << run.err;
  EXPECT_NE(screens.find("NOT REBUILT: 01-B:NOSUCH.SCR IS A NEW NAME"), std::string::npos);
  EXPECT_NE(screens.find("TOP MENU"), std::string::npos);
  expect_sound(h, "CUST");
  EXPECT_EQ(exported(h, "CUST"), before);
}

TEST(PackMenu, ADataExtractAndACopyGoThroughZelasksOutputMenu) {
  DemoHome h;
  // Every field of CUST to a file; then the Texans' numbers and names to a
  // new view, and the Oregonians copied into it.
  write_file(h.file("keys"),
             "demo{ENTER}7{ENTER}3{ENTER}2{ENTER}cust{ENTER}{SNAP}O{SNAP}Xall.csv{ENTER}{SNAP}{ENTER}"
             "2{ENTER}cust{ENTER}Q#6=TX{ENTER}1{ENTER}3{ENTER}OXtexans{ENTER}{ENTER}"
             "3{ENTER}cust{ENTER}{SNAP}Q#6=OR{ENTER}O{SNAP}Mtexans{ENTER}C{SNAP}{ENTER}"
             "{F3}{F3}{F3}8{ENTER}");
  const JobRun run = run_zel(h.dir(), {"--home", h.home().string(), "--keys", h.file("keys").string(), "--screen",
                                       h.file("screen").string()});
  const std::string screens = read_all(h.file("screen"));
  for (const char* says : {"  DATA EXTRACT   ", "X-DATA EXTRACT", "30 RECORDS EXTRACTED TO ALL.CSV", "   MOVE/COPY    ",
                           "M-MOVE/COPY", "7 OF 7 RECORDS COPIED TO TEXANS"})
    EXPECT_NE(screens.find(says), std::string::npos) << says << "\n" << screens << run.err;
  EXPECT_EQ(read_all(h.home() / "ALL.CSV"), exported(h, "CUST"));
  expect_sound(h, "TEXANS");
  const JobRun texans = h.zel({"export", "TEXANS"});
  EXPECT_EQ(std::count(texans.out.begin(), texans.out.end(), '\n'), 1 + 3 + 7) << texans.out;
}

}  // namespace
}  // namespace zel
