// Saving a selection table: the bytes of the .SEL file and of its FORM.ADM
// entry, loading it back, and the tables that cannot be kept or loaded.

#include "shared/eval/query_compiler.h"
#include "ask/selection_file.h"
#include "ask/selection_table.h"
#include "shared/state/convert.h"
#include "table_fixture.h"

namespace zel {
namespace {

class SaveLoad : public TableSession {
 protected:
  // A selection worth keeping: a query, two keys (one descending, one a
  // key part), a break with a new page, print lengths, a heading of exactly
  // 20 characters, a derived kind and two decimals on field 4.
  void set_up_selection() {
    CommonState& st = state();
    st.query = "#1=ABC";
    ASSERT_TRUE(compile_query(st).ok());
    st.fields_selected = 1;
    st.field_selected(1) = 1;
    st.field_selected(4) = 1;
    st.field_width(1) = 7;
    st.sort_spec(1, 1) = -2;
    st.sort_spec(1, 2) = 1;
    st.sort_spec(1, 3) = 8;
    st.sort_spec(2, 1) = 1;
    st.sort_spec(2, 2) = 3;
    st.sort_spec(2, 3) = 4;
    st.sort_key_len = 18;
    st.break_count = 1;
    st.break_spec(1, 1) = 2;
    st.break_spec(1, 2) = 1;
    st.break_spec(1, 3) = 8;
    st.break_spec(1, 4) = 1;
    st.field_attr(16, st.max_fields + 1) = 1;
    st.field_attr(17, 5) = 3;
    st.field_mask(4) = "2D";
    st.field_heading(1) = "CUSTOMER NAME 123456";  // 20 characters
    st.field_heading(2) = "";
    st.field_stmt(st.max_fields + 1) = "SALES BY CITY_____";
  }
  static int value(const std::string& bytes, int record, int i) {
    return bytes_int16(bytes.substr(static_cast<std::size_t>((record - 1) * 170 + 2 * (i - 1)), 2));
  }
  static std::string record(const std::string& bytes, int n) { return bytes.substr(static_cast<std::size_t>((n - 1) * 170), 170); }
};

TEST_F(SaveLoad, TableBytesAndRegistryEntry) {
  set_up_selection();
  run(0, 0, "KORDSTAT{ENTER}X");
  const std::string sel = read('B', "ORDSTAT.SEL");
  ASSERT_EQ(sel.size(), 24u * 170u);
  // Record 1: five counters + 1000, then the texts with their marks.
  const int counters[] = {1001, 1018, 1001, 1001, 1005};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(value(sel, 1, i + 1), counters[i]) << i;
  const std::string texts = state().query_values + "\xFE" + state().query + "\xFF" "B:ALT.SCR\xFF" "B:ALT.FRM\xFD";
  EXPECT_EQ(record(sel, 1).substr(10), texts + std::string(160 - texts.size(), ' '));
  EXPECT_EQ(record(sel, 2), "SALES BY CITY_____" + std::string(152, ' '));
  EXPECT_EQ(value(sel, 3, 1), 1001);
  EXPECT_EQ(value(sel, 3, 2), 1000);
  EXPECT_EQ(value(sel, 4, 1), 1007);
  EXPECT_EQ(value(sel, 5, 5), 1003);
  EXPECT_EQ(value(sel, 6, 1), 1000 - 2);
  EXPECT_EQ(value(sel, 7, 2), 1003);
  EXPECT_EQ(value(sel, 8, 2), 1004);
  EXPECT_EQ(value(sel, 6, 3), 1000);
  const int brk[] = {1002, 1001, 1008, 1001, 1000};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(value(sel, 9, i + 1), brk[i]) << i;
  EXPECT_EQ(value(sel, 12, 1), 1000 + state().query_conds(1, 1));
  // Record 14: the decimals of field 4, character 1 for the others.
  EXPECT_EQ(record(sel, 14).substr(0, 5), std::string("\1\1\1" "2\1"));
  // Records 15-24: 20 characters without a mark, an empty heading, a short one.
  EXPECT_EQ(record(sel, 15).substr(0, 60), "CUSTOMER NAME 123456\1" + std::string(19, ' ') + "SECTIO\1" + std::string(13, ' '));

  const std::string adm = read('C', "FORM.ADM");
  EXPECT_EQ(adm, entry("B:ALT", "B:ORDSTAT", "DEMO", "TB") + end_marker());
  EXPECT_EQ(state().sel_name, "B:ALT.SEL");  // saving does not switch the current table
}

// What a table holds comes back over changed settings; the current table
// is then the loaded one.
TEST_F(SaveLoad, RoundTrip) {
  set_up_selection();
  run(0, 0, "KORDSTAT{ENTER}X");
  CommonState& st = state();
  const std::string values = st.query_values;
  st.query = "";
  st.fields_selected = 0;
  st.field_selected(4) = 0;
  st.field_width(1) = 10;
  st.sort_spec(1, 1) = 5;
  st.break_count = 0;
  st.field_heading(1) = "X";
  st.field_mask(4) = "0D";
  st.field_stmt(st.max_fields + 1) = "_";
  st.sort_done = 1;
  run(0, 0, "GORDSTAT{ENTER}X");
  EXPECT_EQ(st.query.substr(0, 6), "#1=ABC");
  EXPECT_EQ(st.query_values, values);
  EXPECT_EQ(st.fields_selected, 1);
  EXPECT_EQ(st.field_selected(4), 1);
  EXPECT_EQ(st.field_width(1), 7);
  EXPECT_EQ(st.sort_spec(1, 1), -2);
  EXPECT_EQ(st.sort_spec(2, 2), 3);
  EXPECT_EQ(st.sort_spec(2, 3), 4);
  EXPECT_EQ(st.sort_key_len, 18);
  EXPECT_EQ(st.sort_done, 0);
  ASSERT_EQ(st.break_count, 1);
  EXPECT_EQ(st.break_spec(1, 4), 1);
  EXPECT_EQ(st.field_attr(16, st.max_fields + 1), 1);
  EXPECT_EQ(st.field_heading(1), "CUSTOMER NAME 123456");
  EXPECT_EQ(st.field_heading(2), "");
  EXPECT_EQ(st.field_mask(4), "2D");
  EXPECT_EQ(st.field_stmt(st.max_fields + 1), "SALES BY CITY______");
  EXPECT_EQ(st.sel_name, "B:ORDSTAT.SEL");
  EXPECT_EQ(st.frm_name, "B:ALT.FRM");
  // Enter on the name shown loads the current table again.
  st.field_width(1) = 3;
  run(0, 0, "G{ENTER}X");
  EXPECT_EQ(st.field_width(1), 7);
}

// A key part that no longer fits a shortened field starts at 1 again; a
// table saved for fewer fields loads into a view that has more.
TEST_F(SaveLoad, LoadFitsKeysToTheView) {
  CommonState& st = state();
  st.sort_spec(1, 1) = 2;
  st.sort_spec(1, 2) = 8;
  st.sort_spec(1, 3) = 1;
  st.sort_key_len = 8;
  run(0, 0, "KSHORT{ENTER}X");
  st.field_attr(3, 2) = 6;
  field(6, 9, "NOTE:", 4, 32);
  st.field_count = 6;
  run(0, 0, "GSHORT{ENTER}X");
  EXPECT_FALSE(shown_in_snaps("58-"));
  EXPECT_EQ(st.sort_spec(1, 2), 1);
  EXPECT_EQ(st.sort_spec(1, 3), 1);
  EXPECT_EQ(st.sel_name, "B:SHORT.SEL");
  // Once the view has fewer fields than the table it is refused.
  st.field_count = 4;
  st.sel_name = "B:ALT.SEL";
  run(0, 0, "GSHORT{ENTER}{SNAP}xX");
  EXPECT_TRUE(shown_in_snaps("58-B:SHORT IS INCOMPATIBLE WITH DATA FILE"));
  EXPECT_EQ(st.sel_name, "B:ALT.SEL");
}

// Tables that cannot be loaded get 58, change nothing of the selection,
// and a damaged table stays on disk as it was.
TEST_F(SaveLoad, TablesThatDoNotLoad) {
  CommonState& st = state();
  st.field_width(1) = 4;
  run(0, 0, "KGOOD{ENTER}X");
  const std::string good = read('B', "GOOD.SEL");
  std::string other_view = good;
  other_view.replace(other_view.find("B:ALT.SCR"), 9, "B:CUS.SCR");
  std::string bad_field = good;
  bad_field.replace(5 * 170, 2, int16_bytes(1000 + 9));  // a key on field 9
  std::string no_form_mark = good;
  no_form_mark[no_form_mark.find('\xFD')] = ' ';
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"SHORT", good.substr(0, 4079)},
      {"LONG", good + "X"},
      {"EMPTY", ""},
      {"GARBAGE", std::string(4080, '\xFF')},
      {"OTHER", other_view},
      {"BADKEY", bad_field},
      {"NOMARK", no_form_mark},
  };
  for (const auto& c : cases) {
    write('B', std::string(c.name) + ".SEL", c.bytes);
    st.field_width(1) = 9;
    snaps.clear();
    run(0, 0, std::string("G") + c.name + "{ENTER}{SNAP}xX");
    EXPECT_TRUE(shown_in_snaps("58-B:" + std::string(c.name) + " IS INCOMPATIBLE WITH DATA FILE")) << c.name;
    EXPECT_EQ(st.field_width(1), 9) << c.name;
    EXPECT_EQ(st.sel_name, "B:ALT.SEL") << c.name;
    EXPECT_EQ(read('B', std::string(c.name) + ".SEL"), c.bytes) << c.name;
  }
  // A name that was never saved leaves no file behind.
  snaps.clear();
  run(0, 0, "GNEVER{ENTER}{SNAP}xX");
  EXPECT_TRUE(shown_in_snaps("58-B:NEVER IS INCOMPATIBLE WITH DATA FILE"));
  EXPECT_FALSE(exists('B', "NEVER.SEL"));
}

// A view of more than 60 fields, or a record 1 that would overflow: the
// save is refused with its message, and neither the table nor its entry is
// written.
TEST_F(SaveLoad, SettingsThatDoNotFitAreNotSaved) {
  CommonState& st = state();
  st.query_values = std::string(150, 'A');
  run(0, 0, "KBIG{ENTER}{SNAP}xX");
  EXPECT_TRUE(shown_in_snaps("76-B:BIG: QUERY AND NAMES TOO LONG TO KEEP"));
  EXPECT_FALSE(exists('B', "BIG.SEL"));
  EXPECT_FALSE(exists('C', "FORM.ADM"));

  CommonState wide;
  wide.max_fields = 99;
  wide.max_breaks = 5;
  wide.dimension_arrays();
  wide.scr_name = "B:WIDE.SCR";
  std::string bytes;
  wide.field_count = 60;
  EXPECT_EQ(encode_selection(wide, bytes), SelFit::kFits);
  EXPECT_EQ(bytes.size(), 4080u);
  wide.field_count = 61;
  EXPECT_EQ(encode_selection(wide, bytes), SelFit::kTooManyFields);
  EXPECT_TRUE(bytes.empty());
}

// A failed write leaves the table that was there, and a new table that
// could not be written is not registered.
TEST_F(SaveLoad, FailedSaveKeepsTheOldTable) {
  CommonState& st = state();
  st.field_width(1) = 4;
  run(0, 0, "KKEPT{ENTER}X");
  const std::string before = read('B', "KEPT.SEL");
  const std::string adm = read('C', "FORM.ADM");
  std::filesystem::create_directory(file('B', "KEPT.SEL$"));  // the file beside cannot be made
  std::filesystem::create_directory(file('B', "NEW.SEL$"));
  st.field_width(1) = 6;
  run(0, 0, "KKEPT{ENTER}{SNAP}xKNEW{ENTER}{SNAP}xX");
  EXPECT_TRUE(shown_in_snaps("57-B:KEPT IS IN USE"));
  EXPECT_TRUE(shown_in_snaps("57-B:NEW IS IN USE"));
  EXPECT_EQ(read('B', "KEPT.SEL"), before);
  EXPECT_FALSE(exists('B', "NEW.SEL"));
  EXPECT_EQ(read('C', "FORM.ADM"), adm);
}

// The name typed: small letters become capitals, a dot or a blank is not
// taken, the area holds 8 characters; without data_drive the drive is
// asked for.
TEST_F(SaveLoad, TableNames) {
  CommonState& st = state();
  run(0, 0, "Kab.c{ENTER}X");
  EXPECT_TRUE(exists('B', "ABC.SEL"));
  run(0, 0, "KNINECHAR9{ENTER}X");  // the area ends after 8; "9" is the menu's answer
  EXPECT_TRUE(exists('B', "NINECHAR.SEL"));
  snaps.clear();
  run(0, 0, "KAB CD{ENTER}{SNAP}{F1}X");
  EXPECT_FALSE(exists('B', "AB CD.SEL"));
  EXPECT_TRUE(shown_in_snaps("ENTER TABLE NAME =>"));
  st.data_drive = " ";
  snaps.clear();
  run(0, 0, "KONA{ENTER}{SNAP}ZaX");
  EXPECT_TRUE(shown_in_snaps("ENTER DRIVE (A-C) =>"));
  EXPECT_TRUE(exists('A', "ONA.SEL"));
  EXPECT_FALSE(exists('B', "ONA.SEL"));
}

// A report procedure step loads its table without a word.
TEST_F(SaveLoad, QuietLoad) {
  CommonState& st = state();
  st.field_width(1) = 4;
  run(0, 0, "KPROC{ENTER}X");
  st.field_width(1) = 9;
  st.return_code = 9;
  EXPECT_FALSE(load_table_quietly(test_host().host(), "B:MISSING"));
  EXPECT_FALSE(exists('B', "MISSING.SEL"));
  EXPECT_TRUE(load_table_quietly(test_host().host(), "B:PROC"));
  EXPECT_EQ(st.field_width(1), 4);
  EXPECT_EQ(st.sel_name, "B:PROC.SEL");
}

}  // namespace
}  // namespace zel
