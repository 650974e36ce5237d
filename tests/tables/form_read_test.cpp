// Reading a form at the output menu: its items bound to the view's fields
// by their labels, the question for items that fit no field, and the
// forms that cannot be read.

#include "ask/form_read.h"
#include "table_fixture.h"

namespace zel {
namespace {

// The two lines of a form item.
std::string item(int row, int col, int width, int field, const std::string& label, const std::string& field_label,
                 int section = 2) {
  return std::to_string(row) + "," + std::to_string(col) + "," + std::to_string(width) + "," +
         std::to_string(field) + ",0," + std::to_string(section) + ",0,0,0,0,0,0,0,0,0,0,\"" + label + "\"\r\n\"" +
         field_label + "\",\"\",\"\"\r\n";
}

class FormRead : public TableSession {
 protected:
  // From the options menu to the output menu, its form item, and the name
  // shown (B:ALT) taken as it is.
  const Landing& choose_form(const std::string& after) { return run(0, 2, "OF{ENTER}" + after); }
};

TEST_F(FormRead, ItemsBindToTheFieldsByLabel) {
  // NAME: has number 1 here, whatever the form was designed on; PAGE:
  // prints without a field; an item without a field label keeps a usable number.
  write('B', "ALT.FRM", item(1, 10, 10, 4, "NAME", "NAME:") + item(1, 60, 3, 0, "PAGE:", "") +
                            item(3, 10, 7, 5, "TOTAL", "") + item(4, 1, 0, 0, "RULE", ""));
  const Landing& l = choose_form("");
  EXPECT_EQ(l.program, "ZELORDER");
  const CommonState& st = state();
  ASSERT_EQ(st.form_field_count, 4);
  EXPECT_EQ(st.form_col(1, 1), 1);
  EXPECT_EQ(st.form_col(2, 1), 10);
  EXPECT_EQ(st.form_col(3, 1), 10);
  EXPECT_EQ(st.form_col(5, 1), 1);
  EXPECT_EQ(st.form_col(7, 1), 2);
  EXPECT_EQ(st.form_col(5, 2), 0);
  EXPECT_EQ(st.form_label(2), "PAGE:");
  EXPECT_EQ(st.form_col(5, 3), 5);
  EXPECT_EQ(st.frm_name, "B:ALT.FRM");
  EXPECT_EQ(l.run_mode, 0);  // form output goes on as run mode 0
}

TEST_F(FormRead, ItemsThatFitNoFieldAreAskedAbout) {
  const std::string form = item(1, 1, 10, 1, "NAME", "NAME:") + item(2, 1, 5, 9, "ZIP CODE", "ZIP:");
  write('B', "ALT.FRM", form);
  snaps.clear();
  const Landing& no = choose_form("{SNAP}x{SNAP}NE");
  EXPECT_TRUE(shown_in_snaps("32-FIELD ( 2 )-ZIP CODE OF FORM CANNOT BE USED"));
  EXPECT_TRUE(shown_in_snaps("DO YOU WANT TO USE THIS FORM ? (Y/N) =>"));
  EXPECT_EQ(no.program, "ZELHUB");
  EXPECT_EQ(state().form_field_count, -1);
  const Landing& yes = choose_form("xY");
  EXPECT_EQ(yes.program, "ZELORDER");
  EXPECT_EQ(state().form_field_count, 2);
  EXPECT_EQ(state().form_col(5, 2), 0);
}

// Forms that cannot be read: each gets its message, then the prompt again
// (F1 back to the output menu, E leaves).
TEST_F(FormRead, FormsThatCannotBeRead) {
  const std::string good = item(1, 1, 10, 1, "NAME", "NAME:");
  std::string many;
  for (int i = 0; i <= 41; ++i) many += good;
  const struct {
    const char* bytes;
    std::string text;
    std::string message;
  } cases[] = {
      {"empty", "", "31-FORM B:ALT.FRM IS NOT FOUND"},
      {"blank lines", "\r\n\r\n", "31-FORM B:ALT.FRM IS NOT FOUND"},
      {"second line missing", good + "1,1,10,1,0,2,0,0,0,0,0,0,0,0,0,0,\"X\"\r\n",
       "77-FORM B:ALT.FRM IS DAMAGED AT ITEM 2 "},
      {"non-number", good + "1,X,10,1,0,2,0,0,0,0,0,0,0,0,0,0,\"X\"\r\n\"\",\"\",\"\"\r\n",
       "77-FORM B:ALT.FRM IS DAMAGED AT ITEM 2 "},
      {"quote left open", "1,1,10,1,0,2,0,0,0,0,0,0,0,0,0,0,\"NAME\r\n\"\",\"\",\"\"\r\n",
       "77-FORM B:ALT.FRM IS DAMAGED AT ITEM 1 "},
      {"negative row", item(-1, 1, 10, 1, "NAME", "NAME:"), "77-FORM B:ALT.FRM IS DAMAGED AT ITEM 1 "},
      {"negative column", item(1, -5, 10, 1, "NAME", "NAME:"), "77-FORM B:ALT.FRM IS DAMAGED AT ITEM 1 "},
      {"too many items", many, "78-FORM B:ALT.FRM HAS MORE THAN 41 ITEMS"},
  };
  for (const auto& c : cases) {
    write('B', "ALT.FRM", c.text);
    snaps.clear();
    const Landing& l = choose_form("{SNAP}x{SNAP}{F1}E");
    EXPECT_TRUE(shown_in_snaps(c.message)) << c.bytes;
    EXPECT_TRUE(shown_in_snaps("ENTER FORM NAME=>")) << c.bytes;
    EXPECT_EQ(l.program, "ZELHUB") << c.bytes;
    EXPECT_EQ(state().form_field_count, -1) << c.bytes;
  }
  // The largest form the table holds is read.
  write('B', "ALT.FRM", many.substr(good.size()));
  EXPECT_EQ(choose_form("").program, "ZELORDER");
  EXPECT_EQ(state().form_field_count, 41);
}

TEST_F(FormRead, AnotherFormByName) {
  write('B', "INVOICE.FRM", item(1, 1, 10, 1, "NAME", "NAME:"));
  write('C', "FORM.ADM", entry("B:ALT", "B:INVOICE", "DEMO", "  ") + end_marker());
  EXPECT_EQ(run(0, 2, "OFINVOICE{ENTER}").program, "ZELORDER");
  EXPECT_EQ(state().frm_name, "B:INVOICE.FRM");
  state().frm_name = "B:ALT.FRM";
  EXPECT_EQ(run(0, 2, "OFS{DEL}{DEL}{ENTER}{ENTER}").program, "ZELORDER");
  EXPECT_EQ(state().frm_name, "B:INVOICE.FRM");
  // A report procedure reads its form without a word.
  state().return_code = 9;
  state().frm_name = "B:NOFORM.FRM";
  EXPECT_FALSE(read_form_quietly(test_host().host()));
  EXPECT_EQ(state().form_field_count, -1);
  state().frm_name = "B:INVOICE.FRM";
  EXPECT_TRUE(read_form_quietly(test_host().host()));
  EXPECT_EQ(state().form_field_count, 1);
}

}  // namespace
}  // namespace zel
