// ZELORDER as a user meets it: the output menu, the list type menu and
// copies, the sort and its messages, every entry by state code, and the
// hand-overs of a report that is not printed.

#include <chrono>
#include <filesystem>

#include "order_fixture.h"
#include "shared/views/sort_files.h"

namespace zel {
namespace {

// The record ids of the sorted work files, in order.
std::vector<int> sorted_ids(ViewFixture& v) {
  v.t.keys(" ");
  SortControl c;
  if (!read_sort_control(v.host(), c)) return {};
  v.st().browse_pos = 1;
  SortedReader r(v.host(), c);
  std::vector<int> ids;
  for (int id; (id = r.next()) > 0;) ids.push_back(id);
  return ids;
}

TEST_F(OrderSession, OutputMenuSortsAndHandsTheListToZelprint) {
  const struct {
    const char* keys;
    int run_mode, copies;
    float width;
  } cases[] = {{"{SNAP}D", 1, 0, 1.0F}, {"{SNAP}P{SNAP}3{ENTER}", 2, 3, 1.0F}, {"{SNAP}W{ENTER}", 2, 1, 1.65F}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    snaps.clear();
    st().sort_done = 0;
    st().record_shown = 0;
    run(118, 0, c.keys);
    EXPECT_TRUE(has(snaps[0], "D-DISPLAY"));
    EXPECT_TRUE(has(snaps[0], "F-FORM"));
    EXPECT_EQ(snaps[0].row_text(21).substr(1, 13), " FULL REPORT ");
    if (snaps.size() > 1) {
      EXPECT_TRUE(has(snaps[1], "HOW MANY COPIES ? =>1_"));
    }
    EXPECT_EQ(landed.program, "ZELPRINT");
    EXPECT_EQ(landed.state_code, 0);
    EXPECT_EQ(landed.return_code, 2);  // the whole file: no record was shown
    EXPECT_EQ(landed.run_mode, c.run_mode);
    EXPECT_EQ(landed.copies, c.copies);
    EXPECT_FLOAT_EQ(landed.width_factor, c.width);
    EXPECT_EQ(landed.sort_done, 1);
    EXPECT_EQ(st().field_attr(15, st().max_fields + 1), 2);
    // ADAMS 12, ADAMS 5, BAKER -12, CLARK -3.
    EXPECT_EQ(sorted_ids(v), (std::vector<int>{2, 4, 3, 1}));
  }
}

TEST_F(OrderSession, ASecondReportUsesTheSortAgain) {
  namespace fs = std::filesystem;
  const fs::path index = v.t.home().path() / "C" / "INDEX.SRT";
  const fs::path data = v.path("CUST.DAT");
  run(118, 0, "D");
  fs::remove(index);  // a new sort would write it again
  fs::last_write_time(data, fs::last_write_time(index.parent_path() / "CONTROL.SRT") - std::chrono::seconds(10));
  run(118, 0, "D");
  EXPECT_EQ(landed.program, "ZELPRINT");
  EXPECT_FALSE(fs::exists(index));
  // A record changed since the sort: sorted afresh (CLARK is now AARON).
  ASSERT_TRUE(v.change(1, {"C3", "AARON", "-3"}));
  ASSERT_TRUE(v.save());
  fs::last_write_time(data, fs::last_write_time(index.parent_path() / "CONTROL.SRT") + std::chrono::seconds(10));
  run(118, 0, "D");
  EXPECT_EQ(sorted_ids(v), (std::vector<int>{1, 2, 4, 3}));
  // A record added: the control file no longer fits the data file.
  ASSERT_TRUE(v.add({"E5", "EVANS", "1"}));
  ASSERT_TRUE(v.save());
  fs::last_write_time(data, fs::last_write_time(index.parent_path() / "CONTROL.SRT") - std::chrono::seconds(10));
  run(118, 0, "D");
  EXPECT_EQ(sorted_ids(v), (std::vector<int>{1, 2, 4, 3, 5}));
}

TEST_F(OrderSession, ListTypeMenuSetsTheListType) {
  run(118, 0, "T{SNAP}S{SNAP}D");
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_TRUE(has(snaps[0], "S-SUMMARY ONLY"));
  EXPECT_EQ(snaps[0].row_text(21).substr(34, 11), "REPORT TYPE");
  EXPECT_EQ(snaps[1].row_text(21).substr(1, 14), " SUMMARY ONLY ");
  EXPECT_EQ(landed.program, "ZELPRINT");
  EXPECT_EQ(landed.report_type, 3);
}

// Copies: 0, letters and F-keys at the wrong place are asked again; an
// empty answer or F1-F3 prints nothing.
TEST_F(OrderSession, CopiesAreAskedUntilTheyAreOneToNinetyNine) {
  run(118, 0, "P0{ENTER}AB{F5}7X{SNAP}99");
  EXPECT_TRUE(keys_used_up());
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_TRUE(has(snaps[0], "HOW MANY COPIES ? =>"));
  EXPECT_EQ(landed.program, "ZELPRINT");
  EXPECT_EQ(landed.copies, 99);

  run(118, 0, "P  ");
  EXPECT_EQ(landed.program, "ZELENTRY");
  EXPECT_EQ(landed.state_code, 107);

  run(118, 0, "P{F3}");
  EXPECT_EQ(landed.program, "ZELHUB");
  EXPECT_EQ(landed.state_code, 107);
  EXPECT_EQ(landed.return_code, 7);
}

TEST_F(OrderSession, OutputMenuWaysOut) {
  const struct {
    const char* keys;
    const char* program;
    int state_code, return_code;
  } cases[] = {{"{F1}", "ZELENTRY", 114, 0}, {"{F2}", "ZELHUB", 110, 6}, {"{F3}", "ZELHUB", 110, 7},
               {"R", "ZELENTRY", 107, 0}, {"X{ENTER}9{ENTER}{F6}R", "ZELENTRY", 107, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    st().record_shown = 1;
    st().field_label(st().max_fields + 1) = "A1";
    run(118, 0, c.keys);
    EXPECT_TRUE(keys_used_up());
    EXPECT_EQ(landed.program, c.program);
    EXPECT_EQ(landed.state_code, c.state_code);
    EXPECT_EQ(landed.return_code, c.return_code);  // a record is shown: the code stays
    if (std::string(c.keys) == "{F1}") {
      EXPECT_EQ(st().record_shown, 0);
      EXPECT_EQ(st().field_label(st().max_fields + 1), "");
    }
  }
}

// A form destination without a form loaded prints nothing and comes back
// to the form choice.
TEST_F(OrderSession, AFormDestinationWithoutAFormGoesBackToTheFormChoice) {
  st().run_mode = 0;
  st().form_field_count = -1;
  run(3, 0, "{SNAP}{F1}");
  EXPECT_TRUE(has(snaps.back(), "ENTER FORM NAME=>"));
  EXPECT_EQ(landed.program, "ZELENTRY");
}

// With a record on the entry screen the report covers the records of its
// key (the first key_shown_len characters).
TEST_F(OrderSession, AShownRecordLimitsTheReportToItsKey) {
  st().record_shown = 1;
  st().key_shown_len = 1;
  st().field_value(1) = "B2  ";
  st().key_op = 4;
  st().key_value = "A";
  st().browse_pos = 3;
  run(118, 0, "D");
  EXPECT_EQ(landed.program, "ZELPRINT");
  EXPECT_EQ(landed.return_code, 0);
  EXPECT_EQ(st().page_text, "B");
  EXPECT_EQ(sorted_ids(v), (std::vector<int>{3}));
  // The key range and position counter are as they were.
  EXPECT_EQ(st().key_op, 4);
  EXPECT_EQ(st().key_value, "A");

  // A start key that no record has: nothing is printed, silently.
  st().field_value(1) = "Z9  ";
  run(118, 0, "{SNAP}D");
  EXPECT_EQ(landed.program, "ZELENTRY");
  EXPECT_EQ(landed.state_code, 107);
  EXPECT_FALSE(has(landed.screen, "50-"));
}

TEST_F(OrderSession, NothingQualifiesGivesMessage50) {
  st().query = "#1=Q";  // never true: the compiled tables say no record passes
  st().key_op = 1;
  st().key_value = "Q";
  st().run_mode = 1;
  st().field_attr(15, st().max_fields + 1) = 0;
  run(3, 2, "{SNAP} ");
  EXPECT_TRUE(has(snaps[0], "50-NOTE: QUALIFIED RECORDS NOT FOUND"));
  EXPECT_EQ(landed.program, "ZELASK");  // the report was asked for in ZELASK
  EXPECT_EQ(st().sort_done, 0);
  EXPECT_EQ(st().key_op, 1);
}

TEST_F(OrderSession, ABadIndexEntryGivesMessage36AndNoReport) {
  // The group in memory names record 40 of a file of 4.
  ASSERT_TRUE(v.files->load_group(1));
  st().entry_id(1) = 40;
  run(118, 0, "{SNAP}D{SNAP} ");
  EXPECT_TRUE(has(snaps[1], "36- 1  40  BAD DATA")) << snaps[1].as_text();
  EXPECT_EQ(landed.program, "ZELHUB");
  EXPECT_EQ(landed.state_code, 107);
  EXPECT_EQ(landed.return_code, 7);
  EXPECT_FALSE(std::filesystem::exists(v.t.home().path() / "C" / "CONTROL.SRT"));

  // On disk the index file's reader refuses it.
  st().entry_id(1) = 2;
  st().loaded_group = 0;
  std::string index = v.file("CUST.IND");
  index[0] = 40;
  v.put_file("CUST.IND", index);
  run(118, 0, "{SNAP}D{SNAP} ");
  EXPECT_TRUE(has(snaps.back(), "06-CANNOT READ B:CUST"));
  EXPECT_EQ(landed.program, "ZELENTRY");
  EXPECT_FALSE(std::filesystem::exists(v.t.home().path() / "C" / "CONTROL.SRT"));
}

TEST_F(OrderSession, ADamagedControlFileIsNotTrusted) {
  run(118, 0, "D");
  v.t.keys(" ");
  std::ofstream(v.t.home().path() / "C" / "CONTROL.SRT", std::ios::trunc) << " 17  4  1  4 ";
  run(118, 0, "D");  // the header no longer matches: sorted again
  EXPECT_EQ(sorted_ids(v), (std::vector<int>{2, 4, 3, 1}));
}

TEST_F(OrderSession, ProcedureStepOptions) {
  const struct {
    const char* options;
    int run_mode, copies;
    float width;
  } cases[] = {{"W", 2, 1, 1.65F}, {"P", 2, 1, 1.0F}, {"P 3", 2, 3, 1.0F}, {"D", 1, 0, 1.0F}, {"", 1, 0, 1.0F},
               {"WX12;", 2, 12, 1.65F}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    st().run_options(7) = 1;
    st().proc_step = 2;
    st().proc_flags(2) = c.options;
    st().width_factor = 1.0F;
    run(3, 9, "");
    EXPECT_EQ(landed.program, "ZELPRINT");
    EXPECT_EQ(landed.run_mode, c.run_mode);
    EXPECT_EQ(landed.copies, c.copies);
    EXPECT_FLOAT_EQ(landed.width_factor, c.width);
  }
  // A form step without a form: the step fails and the procedure goes on.
  st().proc_flags(2) = "W 2;F";
  st().form_field_count = -1;
  run(3, 9, "");
  EXPECT_EQ(landed.program, "ZELHUB");
  EXPECT_EQ(landed.proc_step, 3);
  EXPECT_EQ(st().proc_error(2), 1);
}

TEST_F(OrderSession, EntryByStateCode) {
  run(1, 0, "{SNAP}4");
  EXPECT_TRUE(has(snaps.back(), "1. TUTORIAL"));
  EXPECT_EQ(landed.program, "ZELTOP");
  EXPECT_EQ(landed.state_code, 1);

  run(109, 0, "{SNAP}{F1}");
  EXPECT_TRUE(has(snaps.back(), "ENTER FILE NAME =>"));
  EXPECT_EQ(landed.program, "ZELENTRY");
  EXPECT_EQ(landed.state_code, 107);
  EXPECT_TRUE(v.host().files().is_open(1));
  EXPECT_TRUE(v.host().files().is_open(3));
  run(109, 0, "{F3}");
  EXPECT_EQ(landed.program, "ZELHUB");
  EXPECT_EQ(landed.state_code, 109);
  EXPECT_EQ(landed.return_code, 7);

  // -1: nothing is prepared.
  st().run_mode = 1;
  st().field_attr(15, st().max_fields + 1) = 2;
  run(-1, 0, "");
  EXPECT_EQ(landed.program, "ZELENTRY");
  EXPECT_EQ(landed.state_code, 107);
}

}  // namespace
}  // namespace zel
