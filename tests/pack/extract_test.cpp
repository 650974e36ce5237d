// ZELPACK's data extract and move/copy on a copy of the demo home: the
// selected fields of the records a query accepts, in sort order, out to a
// CSV or fixed-width file and to a new view; records moved or copied into
// another view through its field checks.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "outside/pack/data_extract.h"
#include "outside/pack/move_copy.h"
#include "outside/pack/pack_host.h"
#include "outside/pack/pack_jobs.h"
#include "outside/pack/record_selection.h"
#include "shared/state/common_state.h"
#include "shared/eval/query_compiler.h"
#include "pack_export.h"
#include "zel_job.h"

namespace fs = std::filesystem;

namespace zel {
namespace {

// CUST's fields: 1 customer no., 3 name, 6 state, 8 balance (2 is a title).
constexpr int kNo = 1, kName = 3, kState = 6, kBalance = 8;

// CUST opened on a job's machine with a query and the fields chosen.
struct Selection {
  explicit Selection(const DemoHome& h, const std::string& view = "CUST") : pack(h.home()) {
    pack.state().start_access = "DEMO";
    std::vector<std::string> notes;
    open_view(pack, view, notes);
  }
  // ASSERT_TRUE leaves only this function when it fails. The calling test goes on with the query
  // that did not compile.
  void query(const std::string& q) {
    pack.state().query = q;
    ASSERT_TRUE(compile_query(pack.state()).ok()) << q;
  }
  // Takes field numbers, in which a title counts too. Export columns leave titles out, so fields
  // 1, 3 and 8 are columns 1, 2 and 7.
  void fields(std::initializer_list<int> fs) {
    for (int f : fs) pack.state().field_selected(f) = 1;
  }
  std::vector<SelectedRecord> records() { return select_records(pack); }
  // A destination that does not parse is thrown as a JobError, so tests meet it the same way as a
  // refusal by the extract itself. The result is the number of records written.
  long extract(const std::string& to) {
    ExtractDestination d;
    if (const auto why = parse_destination(to, d)) throw JobError(*why);
    return extract_records(pack, records(), output_fields(pack.state()), d);
  }
  PackHost pack;
};

std::string exported(const DemoHome& h, const std::string& view, std::vector<int> columns = {}, std::string query = {}) {
  return exported_csv(h.home(), view, std::move(columns), std::move(query));
}

std::vector<std::string> problems(const DemoHome& h, const std::string& view) {
  PackHost pack(h.home(), true);
  return check_job(pack, view);
}

// Counts line ends less the heading's, so a heading alone gives 0. It holds only while no value
// contains a line end.
long rows(const std::string& csv) { return static_cast<long>(std::count(csv.begin(), csv.end(), '\n')) - 1; }

TEST(DataExtract, TheQuerysRecordsInSortOrderGoToCsvAndFixedWidthText) {
  DemoHome h;
  fs::create_directory(h.home() / "OUT");
  for (const bool csv : {true, false}) {
    // Each pass opens its own job, so widths, sort and selected fields start afresh.
    Selection s(h);
    s.query("#6=TX");
    s.fields({kName, kBalance});
    s.pack.state().field_width(kName) = 6;  // the print length cuts the name
    // The sign gives the direction: -8 sorts on field 8 from high to low, which puts 3025.68 ahead
    // of 1359.81 and 1048.14.
    s.pack.state().sort_spec(1, 1) = -kBalance;  // descending balance
    s.pack.state().sort_spec(1, 2) = 1;
    s.pack.state().sort_spec(1, 3) = 10;
    s.pack.state().sort_key_len = 13;
    // The small letters of out/tx.csv must still end up in OUT/TX.CSV, which is read below.
    EXPECT_EQ(s.extract(csv ? "out/tx.csv" : "OUT/TX.TXT"), 3);
  }
  EXPECT_EQ(read_all(h.home() / "OUT/TX.CSV"),
            "NAME,BALANCE\r\nCLARA,3025.68\r\nCELIA,1359.81\r\nVICTOR,1048.14\r\n");
  // Fixed-width text has no separator: a name of 6 characters, VICTOR, touches its balance, while
  // CLARA gets one blank. The balance is filled up to 10 columns.
  EXPECT_EQ(read_all(h.home() / "OUT/TX.TXT"), "CLARA 3025.68   \r\nCELIA 1359.81   \r\nVICTOR1048.14   \r\n");
  EXPECT_FALSE(fs::exists(h.home() / "OUT/TX.CSV$"));
}

TEST(DataExtract, ADestinationOutsideTheHomeOrOfAnotherKindIsRefusedAndNothingIsWritten) {
  DemoHome h;
  // A link that lies in the home but leads out of it: AWAY/X.CSV looks harmless by its text and is
  // caught only if the link is followed.
  fs::create_directory_symlink(h.dir(), h.home() / "AWAY");
  for (const char* to : {"../X.CSV", "/TMP/X.CSV", "A/../../X.CSV", "AWAY/X.CSV", "NOFOLDER/X.CSV", "X.DOC",
                         "B:X.CSV", "TOOLONGNAME", ""}) {
    Selection s(h);
    EXPECT_THROW(s.extract(to), JobError) << to;
  }
  EXPECT_FALSE(fs::exists(h.dir() / "X.CSV"));
  EXPECT_FALSE(fs::exists(h.home() / "X.DOC"));
}

TEST(DataExtract, ToANewViewThatPassesTheCheckAndHoldsTheSameValues) {
  DemoHome h;
  {
    Selection s(h);
    s.fields({kNo, kName, kBalance});
    // No query was set, so all of CUST's records go out.
    EXPECT_EQ(s.extract("SMALL"), 30);
  }
  EXPECT_TRUE(problems(h, "SMALL").empty());
  EXPECT_EQ(exported(h, "SMALL"), exported(h, "CUST", {1, 2, 7}));
  {
    // Opens a new job, so the access right must come from what the extract stored, not from the
    // state of the job that made the view.
    Selection s(h);
    EXPECT_EQ(access_right(s.pack.host(), "SMALL"), "AL");
  }
  // A name in use, and a record past 1580 columns, are refused whole.
  const std::string small = read_all(h.home() / "B/SMALL.DAT");
  // Width 0 leaves the name as it is. The name alone at 1600 columns is already past 1580, and
  // only the start of that message is compared because the excess follows it.
  for (const auto& [to, width, says] : {std::tuple{"SMALL", 0, "405-"}, std::tuple{"SMALL2", 1600, "40-RECORD LENGTH EXCEEDS 1580 COLUMNS BY "}}) {
    Selection s(h);
    s.fields({kNo, kName});
    if (width) s.pack.state().field_width(kName) = static_cast<std::int16_t>(width);
    try {
      s.extract(to);
      ADD_FAILURE() << to;
    } catch (const JobError& e) {
      // rfind with position 0 matches only at the start, so this asks whether the message begins
      // with `says`.
      EXPECT_EQ(std::string(e.what()).rfind(says, 0), 0u) << e.what();
    }
  }
  EXPECT_EQ(read_all(h.home() / "B/SMALL.DAT"), small);
  // A refused extract may leave none of the new view's four files behind.
  for (const char* ext : {".SCR", ".DAT", ".IND", ".CTL"}) EXPECT_FALSE(fs::exists(h.home() / ("B/SMALL2" + std::string(ext))));
}

TEST(MoveCopy, OnlyWhatReachesTheTargetLeavesTheSourceAndEveryIndexFollows) {
  DemoHome h;
  {
    // The target: the Texans, names cut to 10 characters.
    Selection s(h);
    s.query("#6=TX");
    s.fields({kNo, kName, kBalance});
    s.pack.state().field_width(kName) = 10;
    ASSERT_EQ(s.extract("SMALL"), 3);
  }
  const long cust_before = rows(exported(h, "CUST"));
  long small = 3;
  // Both passes work on the same home, first a copy and then a move. OR is in both queries, so the
  // move meets keys that the copy already put into SMALL.
  for (const auto& [query, move] : {std::pair{"#6=OR OR #6=CA", false}, std::pair{"#6=OR OR #6=IL OR #6=NY", true}}) {
    // Counted before the job runs, since a move takes records out of CUST.
    const long chosen = rows(exported(h, "CUST", {}, query));
    Selection s(h);
    s.query(query);
    s.fields({kNo, kName, kState, kBalance});
    const MoveCopyResult r = move_copy_job(s.pack, "CUST", s.records(), output_fields(s.pack.state()), "SMALL", move);
    EXPECT_EQ(r.selected, chosen);
    // Each selected record is either added or rejected with a line of its own; none may drop out
    // silently.
    EXPECT_EQ(r.added + static_cast<long>(r.rejected.size()), r.selected) << query;
    EXPECT_GT(r.added, 0) << query;
    EXPECT_EQ(r.deleted, move ? r.added : 0);
    small += r.added;
    const auto says = [&](const char* what) {
      return std::any_of(r.rejected.begin(), r.rejected.end(), [&](const std::string& l) { return l.find(what) != std::string::npos; });
    };
    // The names too long for the target, and (on the move) the records copied before.
    EXPECT_TRUE(says("IS LONGER THAN 10")) << ::testing::PrintToString(r.rejected);
    if (move) {
      EXPECT_TRUE(says("IS IN SMALL ALREADY")) << ::testing::PrintToString(r.rejected);
    }
    const std::string cust = exported(h, "CUST");
    // The count taken before both passes still serves here, because the copy deletes nothing.
    EXPECT_EQ(rows(cust), cust_before - r.deleted);
    // A rejected record must still be in the source. Its line starts with the key and a colon; the
    // key is looked for between a line end and a comma, so that part of a longer key does not
    // match.
    for (const std::string& l : r.rejected) EXPECT_NE(cust.find("\n" + l.substr(0, l.find(':')) + ","), std::string::npos) << l;
  }
  EXPECT_EQ(rows(exported(h, "SMALL")), small);
  for (const char* v : {"CUST", "CUSTCITY", "SMALL"}) EXPECT_TRUE(problems(h, v).empty()) << v << ::testing::PrintToString(problems(h, v));
  // The other index of CUST's data file (CUSTCITY's) counts what CUST holds.
  std::istringstream cts(read_all(h.home() / "B/CUSTCITY.CTS"));
  int key_len = 0, last_id = 0;
  cts >> key_len >> last_id;
  // The second number in the file must have followed the move down to the records CUST has left.
  EXPECT_EQ(last_id, rows(exported(h, "CUST")));
  EXPECT_FALSE(fs::exists(h.home() / "B/CUSTCITY.RBD"));
}

TEST(MoveCopy, IntoAViewWithoutRecordsTheFirstRecordsStartItsIndex) {
  DemoHome h;
  {
    Selection s(h);
    // No record has this state, so the extract registers a view with its fields and 0 records.
    s.query("#6=ZZ");
    s.fields({kNo, kName});
    ASSERT_EQ(s.extract("NONE"), 0);
  }
  Selection s(h);
  s.query("#6=TX");
  s.fields({kNo, kName});
  const MoveCopyResult r = move_copy_job(s.pack, "CUST", s.records(), output_fields(s.pack.state()), "NONE", false);
  EXPECT_EQ(r.added, 3) << ::testing::PrintToString(r.rejected) << ::testing::PrintToString(r.notes);
  EXPECT_TRUE(problems(h, "NONE").empty()) << ::testing::PrintToString(problems(h, "NONE"));
  EXPECT_EQ(exported(h, "NONE"), exported(h, "CUST", {1, 2}, "#6=TX"));
}

TEST(MoveCopy, ATargetThatCannotTakeTheRecordsIsRefusedBeforeAnythingIsWritten) {
  DemoHome h;
  const std::string before = exported(h, "CUST");
  for (const auto& [target, says] : {std::pair{"CUSTALT", "415-"}, std::pair{"CUST", "407-"}, std::pair{"NOSUCH", "412-"},
                                     std::pair{"ORDLIST", "412-"}}) {
    Selection s(h);
    s.fields({kNo, kName});
    try {
      // Asks for a move, so a refusal that came too late would show as records missing from CUST
      // in the comparison at the end.
      move_copy_job(s.pack, "CUST", s.records(), output_fields(s.pack.state()), target, true);
      ADD_FAILURE() << target;
    } catch (const JobError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(says, 0), 0u) << target << ": " << e.what();
    }
  }
  EXPECT_EQ(exported(h, "CUST"), before);
}

TEST(MoveCopy, ALookupFieldOfTheTargetIsCheckedAndFillsWhatTheLookupCopies) {
  DemoHome h;
  // ORDERS looks its CUSTOMER NO. up in CUST and copies the NAME. The
  // source: a view of ORDERS' order no., customer no., date and status,
  // with two new orders, one of a customer CUST does not hold.
  {
    Selection s(h, "ORDERS");
    // Selects no order: the extract only creates NEWORD with the four fields, and the import fills
    // it.
    s.query("#1=0");
    // Finds the fields by their labels, so the test does not depend on their numbers in ORDERS.
    for (int f = 1; f <= s.pack.state().field_count; ++f) {
      const std::string label = field_name(s.pack.state(), f);
      if (label == "ORDER NO." || label == "CUSTOMER NO." || label == "ORDER DATE" || label == "STATUS (O/S/C)")
        s.pack.state().field_selected(f) = 1;
    }
    ASSERT_EQ(s.extract("NEWORD"), 0);
  }
  write_file(h.file("new.csv"), "ORDER NO.,CUSTOMER NO.,ORDER DATE,STATUS (O/S/C)\r\n"
                                  "600001,10001,01/02/2026,O\r\n600002,99999,01/02/2026,O\r\n");
  // NEWORD takes customer 99999 without complaint; the key is checked against CUST only when the
  // record is copied into ORDERS.
  const JobRun import = h.zel({"import", "NEWORD", h.file("new.csv").string()});
  ASSERT_EQ(import.status, 0) << import.err;
  const long orders_before = rows(exported(h, "ORDERS"));
  // Opened after the import, so that the two new rows are there to select.
  Selection s(h, "NEWORD");
  s.fields({1, 2, 3, 4});
  const MoveCopyResult r = move_copy_job(s.pack, "NEWORD", s.records(), output_fields(s.pack.state()), "ORDERS", false);
  EXPECT_EQ(r.added, 1) << ::testing::PrintToString(r.rejected);
  ASSERT_EQ(r.rejected.size(), 1u);
  EXPECT_EQ(r.rejected[0], "600002: FIELD CUSTOMER NO.: \"99999\" IS NO KEY OF B:CUST");
  const std::string orders = exported(h, "ORDERS");
  EXPECT_EQ(rows(orders), orders_before + 1);
  EXPECT_NE(orders.find("\n600001,10001,"), std::string::npos) << orders;
  // NAME was not among the four fields sent, so ANNA KLEIN can only come from the lookup of
  // customer 10001.
  EXPECT_NE(orders.find(",O,ANNA KLEIN\r\n"), std::string::npos) << orders;
  EXPECT_TRUE(problems(h, "ORDERS").empty()) << ::testing::PrintToString(problems(h, "ORDERS"));
}

TEST(ExportQuery, GivesTheRowsTheQueryAcceptsAndARefusedQueryExitsWithItsMessage) {
  DemoHome h;
  // The query counts fields with titles, --fields counts columns without them: STATE is #6 but
  // column 5, BALANCE #8 but column 7. Of the three Texans, the one with 1048.14 falls below 1100.
  const JobRun tx = h.zel({"export", "CUST", "--query", "#6=TX AND #8>1100", "--fields", "1,5,7"});
  EXPECT_EQ(tx.status, 0) << tx.err;
  EXPECT_EQ(tx.out, "CUSTOMER NO.,STATE,BALANCE\r\n10015,TX,3025.68\r\n10197,TX,1359.81\r\n");
  // Typed in small letters, as the query prompt would take them.
  EXPECT_EQ(h.zel({"export", "CUST", "--query", "#6=tx and #8>1100", "--fields", "1,5,7"}).out, tx.out);
  for (const auto& [query, says] : {std::pair{"#99=TX", "48- # 99  IS AN INVALID FIELD NUMBER"},
                                    std::pair{"#3='AB", "42-QUERY CONSTRUCTION (QUOTES) ERROR"}}) {
    const JobRun bad = h.zel({"export", "CUST", "--query", query});
    EXPECT_EQ(bad.status, 1);
    // The message goes to the error output alone, so whatever reads the CSV gets no heading and no
    // rows.
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find(says), std::string::npos) << bad.err;
  }
}

}  // namespace
}  // namespace zel
