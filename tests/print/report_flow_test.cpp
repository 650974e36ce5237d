// The course of a report run: copies and the keys that end them, the paper
// prompt, the printer that cannot be used (the list goes on on the screen),
// the record source with a start key and a query, sort work files that do
// not match the data, and every hand-over.

#include <unistd.h>

#include "shared/eval/query_compiler.h"
#include "print_fixture.h"
#include "shared/eval/query_key_range.h"

namespace zel {
namespace {

using namespace orders;

ReportSetup printed_by_status() {
  ReportSetup setup;
  setup.dest = 2;
  setup.fields = {kOrderNo, kItem, kQuantity, kStatus};
  setup.sort = {kStatus, kOrderNo};
  setup.breaks = {{kStatus, 1, 1, 0}};
  return setup;
}

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

int detail_lines(const std::string& text) {
  int n = 0;
  for (const std::string& l : lines(text)) n += l.size() > 20 && l.rfind("500", 0) == 0;
  return n;
}

TEST_F(PrintSession, F1EndsOneCopyAndTheNextStartsF2EndsThemAll) {
  ReportSetup setup = printed_by_status();
  setup.copies = 3;
  // One poll before each record and one at the end of each full copy: F1
  // before the 5th record of copy 1; copy 2 whole; F2 early in copy 3.
  run(setup, "", {{5, Key::ext(scan::F1)}, {5 + 41 + 3, Key::ext(scan::F1 + 1)}});
  const std::string out = print();
  EXPECT_EQ(count(out, "RECORDS PROCESSED"), 1) << out;
  // Three copies started; the whole second copy has two pages.
  EXPECT_EQ(count(out, std::string(80, '=') + "\n"), 4);
  EXPECT_EQ(detail_lines(out), 4 + 40 + 2);
  EXPECT_EQ(landed.program, "ZELASK");
}

TEST_F(PrintSession, PaperPromptRetriesTheLineOrEndsTheReport) {
  {
    ReportSetup setup = printed_by_status();
    setup.machine = [](Host& h) { h.printers().paper_out_at(10); };
    run(setup, "{SNAP}x{ENTER}");
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_TRUE(has(snaps[0].as_text(), "INSERT PAPER IN PRINTER AND PRESS ENTER KEY, PRESS F3 KEY TO ABORT"));
    // Nothing lost: every record printed once.
    EXPECT_EQ(detail_lines(print()), 40);
    EXPECT_TRUE(has(print(), "40 RECORDS PROCESSED"));
  }
}

TEST_F(PrintSession, F3AtThePaperPromptEndsAListFromDataEntryInZelmend) {
  ReportSetup setup = printed_by_status();
  setup.sort.clear();
  setup.breaks.clear();
  setup.return_code = 0;  // from data entry: the records of the start key
  setup.more = [](CommonState& st) {
    st.field_value(kOrderNo) = "500110";
    st.key_shown_len = 6;
  };
  setup.machine = [](Host& h) { h.printers().paper_out_at(3); };
  run(setup, "{F3}");
  EXPECT_EQ(landed.program, "ZELMEND");
  EXPECT_EQ(landed.state_code, 107);
  EXPECT_EQ(landed.return_code, 7);
  EXPECT_FALSE(has(print(), "RECORDS PROCESSED"));
}

TEST_F(PrintSession, StartKeyListsTheRecordsWhoseKeyBeginsWithItAndReturnsToDataEntry) {
  ReportSetup setup = printed_by_status();
  setup.sort.clear();
  setup.breaks.clear();
  setup.return_code = 0;
  setup.more = [](CommonState& st) {
    st.field_value(kOrderNo) = "500110";
    st.key_shown_len = 4;  // "5001"
    st.browse_pos = 12;    // where data entry's find left the position counter
  };
  run(setup, "");
  EXPECT_EQ(landed.program, "ZELENTRY");
  EXPECT_EQ(landed.state_code, 107);
  const std::string out = print();
  EXPECT_EQ(detail_lines(out), 33) << out;
  EXPECT_TRUE(has(out, "33 RECORDS PROCESSED"));
  EXPECT_FALSE(has(out, "500200"));
  // The key range of data entry is as it was.
  EXPECT_EQ(state().key_op, 0);
}

// The query on the index entry (key_range_on) and on the record.
TEST_F(PrintSession, QueriesSelectRecordsInFileOrder) {
  struct Case {
    const char* query;
    int records;
  };
  for (const Case c : {Case{"#1>500150", 23}, Case{"#9=S", 17}, Case{"#9=X", 0}}) {
    SCOPED_TRACE(c.query);
    fs::remove(home() / "print" / "lpt1.txt");
    ReportSetup setup = printed_by_status();
    setup.sort.clear();
    setup.breaks.clear();
    const std::string q = c.query;
    setup.more = [q](CommonState& st) {
      st.query = q;
      ASSERT_TRUE(compile_query(st).ok());
      derive_query_key_range(st);
    };
    started_again();
    run(setup, "");
    const std::string out = print();
    EXPECT_EQ(detail_lines(out), c.records) << out;
    EXPECT_TRUE(has(out, std::to_string(c.records) + " RECORDS PROCESSED"));
    if (c.records == 0) {
      EXPECT_FALSE(has(out, "GRAND TOTAL")) << out;
    }
  }
}

TEST_F(PrintSession, SortWorkFileFromAnOlderSortIsRefused) {
  ReportSetup setup = printed_by_status();
  setup.machine = [](Host& h) {
    // The sort knew one record less than the data file holds now.
    std::string ctl;
    {
      std::ifstream in(h.drives().home() / "C" / "CONTROL.SRT", std::ios::binary);
      std::stringstream s;
      s << in.rdbuf();
      ctl = s.str();
    }
    const std::size_t at = ctl.find(" 40 ");
    ASSERT_NE(at, std::string::npos);
    ctl.replace(at, 4, " 39 ");
    std::ofstream(h.drives().home() / "C" / "CONTROL.SRT", std::ios::binary | std::ios::trunc) << ctl;
  };
  run(setup, "{SNAP}{ENTER}");
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_TRUE(has(snaps[0].as_text(), "66-THE SORTED FILE IS OLDER THAN THE DATA FILE, SORT AGAIN")) << snaps[0].as_text();
  EXPECT_EQ(detail_lines(print()), 0);
  // The view's counters are its own, not the sort's.
  EXPECT_EQ(state().last_id, 40);
}

// A printer that cannot be used: 51, and the list goes on on the screen.
TEST_F(PrintSession, UnusablePrinterRoutesShowMessage51) {
  struct Case {
    const char* name;
    PrinterRoute route;
    bool on_screen;  // the list continued on the screen
  };
  const Case cases[] = {
      {"directory that cannot be made", PrinterRoute{"/proc/zel-no-such/lpt1.txt", "", true}, true},
      {"command that cannot start", PrinterRoute{"", "zel-no-such-command -x", true}, true},
      {"full disk: the page that cannot be stored ends the report", PrinterRoute{"/dev/full", "", true}, false},
      {"command that fails", PrinterRoute{"", "cat >/dev/null; exit 3", true}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReportSetup setup = printed_by_status();
    const PrinterRoute route = c.route;
    setup.machine = [route](Host& h) { h.printers().route("LPT1:", route); };
    started_again();
    run(setup, "{SNAP}{ENTER}{SNAP}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}");
    ASSERT_FALSE(snaps.empty());
    EXPECT_TRUE(has(snaps[0].as_text(), "51-PRINTER 1 IS NOT AVAILABLE")) << snaps[0].as_text();
    if (c.on_screen) {
      ASSERT_GE(snaps.size(), 2u);
      EXPECT_TRUE(has(snaps[1].as_text(), "S-SEARCH    L-SCROLL")) << snaps[1].as_text();
      EXPECT_EQ(state().copies, 0);
    }
    EXPECT_EQ(landed.program, "ZELASK");
    EXPECT_FALSE(fs::exists(home() / "C" / "SCREEN.PRT"));
  }
}

TEST_F(PrintSession, ReportProcedureStepGoesBackToZelhub) {
  ReportSetup setup = printed_by_status();
  setup.hub_stand = true;
  setup.more = [](CommonState& st) {
    st.run_options(7) = 1;
    st.proc_step = 2;
  };
  run(setup, "");
  EXPECT_EQ(landed.program, "ZELHUB");
  EXPECT_EQ(landed.proc_step, 3);
  EXPECT_EQ(landed.return_code, 0);
}

// Started at its beginning (state code -1), ZELPRINT makes only the
// copies asked for.
TEST_F(PrintSession, FreshStartMakesOnlyTheCopiesAskedFor) {
  for (const int copies : {0, 2}) {
    SCOPED_TRACE(copies);
    fs::remove(home() / "print" / "lpt1.txt");
    ReportSetup setup = printed_by_status();
    setup.copies = copies;
    setup.more = [](CommonState& st) { st.state_code = -1; };
    started_again();
    run(setup, "");
    EXPECT_EQ(count(print(), "RECORDS PROCESSED"), copies);
    EXPECT_EQ(landed.program, "ZELASK");
  }
}

// An index entry whose record number lies outside the data file: message
// 36 with the entry's position and the number, and the report ends as
// after F3.
TEST_F(PrintSession, BadRecordNumberInTheIndexEndsTheReport) {
  ReportSetup setup = printed_by_status();
  setup.sort.clear();
  setup.breaks.clear();
  setup.return_code = 0;  // from data entry, no start key: every record
  setup.more = [](CommonState& st) { st.key_shown_len = 0; };
  setup.machine = [](Host& h) {
    const CommonState& st = h.state();
    std::fstream ind(h.drives().home() / "B" / "ORDERS.IND", std::ios::binary | std::ios::in | std::ios::out);
    ind.seekp((st.group_tab(1, 1) - 1) * 2L * st.block_words + 8 * 2);  // the third entry of group 1
    ind.write("\xBC\x02", 2);                                            // record 700
  };
  run(setup, "{SNAP}{ENTER}");
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_TRUE(has(snaps[0].as_text(), "36- 3  700  BAD DATA")) << snaps[0].as_text();
  EXPECT_EQ(detail_lines(print()), 2);
  EXPECT_EQ(landed.program, "ZELMEND");
  EXPECT_EQ(landed.return_code, 7);
}

}  // namespace
}  // namespace zel
