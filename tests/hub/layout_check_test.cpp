#include "shared/screen/layout_check.h"

#include <gtest/gtest.h>

#include <fstream>

#include "shared/forms/report_marks.h"
#include "shared/views/adm_record.h"
#include "shared/state/convert.h"
#include "test_host.h"

namespace zel {
namespace {

// A field at (row, col) of `len` with a label of `label` characters.
void field(CommonState& st, int f, int row, int col, int len, int label) {
  st.field_attr(1, f) = static_cast<std::int16_t>(row);
  st.field_attr(2, f) = static_cast<std::int16_t>(col);
  st.field_attr(3, f) = static_cast<std::int16_t>(len);
  st.field_attr(4, f) = static_cast<std::int16_t>(label);
  // Attribute 5 must be nonzero for a field with a length, or the check reports position 3 as
  // incorrect.
  st.field_attr(5, f) = static_cast<std::int16_t>(len > 0 ? 1 : 0);
}

struct LayoutCase {
  const char* name;
  std::function<void(CommonState&)> change;
  const char* report;  // nullptr: nothing reported
};

// Each case changes one thing in a sound pair of fields. Field 2 has 5 label and 8 data
// characters, so from column 70 it ends at 70 + 5 + 8 - 1 = 82, which is 2 past column 80.
TEST(LayoutCheck, ReportsEachFaultOfPlaceAndAttributes) {
  const LayoutCase cases[] = {
      {"sound", [](CommonState&) {}, nullptr},
      {"a row below the work area", [](CommonState& st) { st.field_attr(1, 2) = 21; },
       "07-FIELD 2  EXCEEDS LINE 20  BY 1 "},
      {"past the last column", [](CommonState& st) { st.field_attr(2, 2) = 70; },
       "07-FIELD 2  EXCEEDS SCREEN COLUMN 80  BY 2 "},
      {"the next field starts on the last column",
       [](CommonState& st) {
         st.field_attr(1, 2) = 3;
         st.field_attr(2, 2) = 19;  // field 1 runs from column 5 to 19
       },
       "07-FIELD 1  OVERFLOWS INTO FIELD 2 "},
      {"intensity 4", [](CommonState& st) { st.field_attr(7, 1) = 4; }, "07-FIELD 1  - POSITION 7  IS INCORRECT = 4 "},
      {"a length without a record position", [](CommonState& st) { st.field_attr(5, 1) = 0; },
       "07-FIELD 1  - POSITION 3  IS INCORRECT = 10 "},
      {"an index position past the screen", [](CommonState& st) { st.field_attr(11, 1) = 75; },
       "07-FIELD 1  - POSITION 11  IS INCORRECT = 75 "},
      {"only the statements with the switch off",
       [](CommonState& st) {
         // The bad intensity goes unreported here, yet the callback must still run for both
         // fields.
         st.cfg_hub_switch = 0;
         st.field_attr(7, 1) = 4;
       },
       nullptr},
  };
  for (const LayoutCase& c : cases) {
    TestHost t;
    CommonState& st = t.state();
    st.cfg_hub_switch = 1;
    st.field_count = 2;
    field(st, 1, 3, 5, 10, 5);
    field(st, 2, 5, 5, 8, 5);
    c.change(st);
    int examined = 0;
    // The callback counts its calls and returns true each time, so a false result can come from
    // the layout alone.
    const bool sound = check_layout(t.host(), [&](Host&, int) { return ++examined > 0; });
    // A fault in one field must not keep the others from being examined.
    EXPECT_EQ(examined, 2) << c.name;
    EXPECT_EQ(sound, c.report == nullptr) << c.name;
    if (c.report) {
      EXPECT_EQ(t.row(2).substr(1, std::string(c.report).size()), c.report) << c.name;
    }
  }
}

// Eighteen reports fill rows 2 to 19; the list then waits for a key, and
// the next report starts a fresh screen.
TEST(LayoutCheck, AFullListWaitsForAKey) {
  struct Case { int reports; bool key_used; const char* row2; };
  for (Case c : {Case{17, false, "07-FIELD 1 "}, Case{18, true, "07-FIELD 1 "}, Case{19, true, "07-FIELD 19 "}}) {
    TestHost t("x");
    CommonState& st = t.state();
    st.cfg_hub_switch = 1;
    st.field_count = static_cast<std::int16_t>(c.reports);
    for (int f = 1; f <= c.reports; ++f) {
      field(st, f, f, 5, 2, 2);
      st.field_attr(7, f) = 4;  // an intensity out of range: one report each
    }
    EXPECT_FALSE(check_layout(t.host(), {})) << c.reports;
    // With 17 reports row 19 is still free and the key stays unread; the 18th fills it and takes
    // the key.
    EXPECT_EQ(dynamic_cast<KeyScript&>(t.host().keyboard()).used_up(), c.key_used) << c.reports;
    EXPECT_EQ(t.row(2).substr(1, std::string(c.row2).size()), c.row2) << c.reports;
  }
}

TEST(LayoutCheck, AFieldWhoseStatementFailsMakesTheViewUnusable) {
  TestHost t;
  t.state().field_count = 1;
  field(t.state(), 1, 3, 5, 10, 5);
  EXPECT_FALSE(check_layout(t.host(), [](Host&, int) { return false; }));
}

// A report view control file: record 1 with the counts and the mark, and
// the name of a listed data file in entry s of record 1.
std::string ctr_record(int block_bytes, const std::string& mark, int entry, const std::string& name) {
  std::string r(static_cast<std::size_t>(block_bytes), ' ');
  r.replace(8, 2, int16_bytes(1));
  r.replace(10, 2, int16_bytes(1));
  r.replace(20, 10, mark);
  // Entry 2 starts at offset 34. Name must be 8 bytes and mark 10, or the record changes its size.
  r.replace(static_cast<std::size_t>(20 * entry - 7 - 1 + 2), 8, name);
  return r;
}

TEST(ReportMarks, AListingReportViewIsMarkedOnceAndAnotherIsLeftAlone) {
  TestHost t;
  CommonState& st = t.state();
  st.block_words = 32;
  st.access_name = "DEMO";
  st.data_drive = "B";
  st.dat_name = "B:CUST.DAT";
  st.cfg_file_limit = 10;
  st.ctr_entry_top = 2;
  t.home().drive('B');
  {
    // The inner block closes the stream, so the records are on disk before mark_report_views runs.
    std::ofstream adm(t.home().path() / "C" / "SCREEN.ADM", std::ios::binary);
    adm << untie_adm_record({"B:SALES", "B:SALES", "DEMO", "DB", "", int16_bytes(0), "SALES REPORT"})
        << untie_adm_record({"B:STOCK", "B:STOCK", "DEMO", "DB", "", int16_bytes(0), "STOCK REPORT"})
        << untie_adm_record({"B:OTHER", "B:OTHER", "ELSE", "DB", "", int16_bytes(0), "NOT OURS"});
  }
  const std::string unmarked = ctr_record(64, std::string(10, ' '), 2, "CUST    ");
  // The mark differs from the listed CUST, so marking it again would show in the bytes.
  const std::string marked = ctr_record(64, "B:ORDERS  ", 2, "CUST    ");
  std::ofstream(t.home().path() / "B" / "SALES.CTR", std::ios::binary) << unmarked;
  std::ofstream(t.home().path() / "B" / "STOCK.CTR", std::ios::binary) << marked;
  // Same bytes as SALES.CTR, so the access name ELSE is what keeps it unmarked.
  std::ofstream(t.home().path() / "B" / "OTHER.CTR", std::ios::binary) << unmarked;
  mark_report_views(t.host());
  auto read = [&](const char* f) {
    std::ifstream in(t.home().path() / "B" / f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(read("SALES.CTR").substr(20, 10), "B:CUST    ");
  EXPECT_EQ(read("STOCK.CTR"), marked);      // already marked: unchanged
  EXPECT_EQ(read("OTHER.CTR"), unmarked);    // another access name's view
  EXPECT_FALSE(std::filesystem::exists(t.home().path() / "B" / "NONE.CTR"));
}

}  // namespace
}  // namespace zel
