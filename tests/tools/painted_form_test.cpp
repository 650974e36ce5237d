// The form painter's model and writer: what a painted form becomes, which
// forms and names are refused, and the bytes of NAME.FRM and FORM.ADM,
// read back by the readers the output choices and the report use.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "outside/tools/form_writer.h"
#include "outside/tools/painted_form.h"
#include "platform/file_faults.h"
#include "print/form_layout.h"
#include "shared/forms/form_check.h"
#include "shared/forms/form_file.h"
#include "shared/forms/form_registry.h"
#include "test_host.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

// The fields of the demo's CUST, as its screen file holds them.
std::vector<ViewField> cust() {
  return {{"CUSTOMER NO.: ", 5}, {"*** CUSTOMERS ***", 0}, {"NAME:         ", 24}, {"STREET:       ", 24},
          {"CITY:         ", 16}, {"STATE: ", 2},          {"PHONE:        ", 12}, {"BALANCE:      ", 10},
          {"SINCE: ", 10},        {"RATING (A/B/C): ", 1}};
}

// A canvas from form rows (form column 1 is the second character of a screen row).
Canvas canvas(std::initializer_list<const char*> rows) {
  Canvas c;
  for (const char* r : rows) {
    std::string line = std::string(" ") + r;
    line.resize(80, ' ');
    c.rows.push_back(line);
  }
  return c;
}

// A customer list: a header with the page number and the date, one detail
// line per customer, a trailer with the count and the total balance.
struct ListForm {
  std::vector<ViewField> fields = cust();
  std::vector<FormItem> items;
  FormPlan plan;
  ListForm() {
    items = items_of_canvas(canvas({
                                "CUSTOMER LIST                                PAGE:  ___",
                                "MM/DD/YY",
                                "",
                                "NO. _____  NAME: ________________  BALANCE: __________",
                                "",
                                "TALLY: ____        TOTAL BALANCE: __________",
                            }),
                            fields);
    items[3].field = 1;  // "NO." names no field: the user gives it field 1
    items[7].field = field_named(fields, "#8");
    plan.detail_first = plan.detail_last = 4;
    plan.trailer_row = 30;
    plan.end = FormEndKind::page;
    plan.end_row = 40;
  }
};

std::string file_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PaintedForm, APaintingBecomesItemsBoundByLabel) {
  const ListForm f;
  ASSERT_EQ(f.items.size(), 8u);
  // Labels name fields without their blanks and colons; "NO." and "TOTAL BALANCE:" name none.
  const int fields[] = {0, 0, 0, 1, 3, 8, 0, 8};
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(f.items[i].field, fields[i]) << i;
  EXPECT_EQ(f.items[4].row, 4);
  EXPECT_EQ(f.items[4].column, 12);
  EXPECT_EQ(f.items[4].label, "NAME: ");
  EXPECT_EQ(f.items[4].width, 16);
  EXPECT_FALSE(form_problem(f.items, f.plan, f.fields, 40));

  const std::string text = form_file_text(f.items, f.plan, f.fields);
  // A label alone gets a blank to lose; the keyword stays exact, its value
  // ending where it was painted; the date label keeps its length.
  EXPECT_EQ(text.substr(0, text.find('\n') + 1), "1,1,0,0,1,1,0,0,0,0,0,0,0,0,0,0,\"CUSTOMER LIST \"\r\n");
  EXPECT_NE(text.find("1,46,5,0,1,1,0,0,0,0,0,0,0,0,0,0,\"PAGE:\"\r\n\"\",\"\",\"\"\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("2,1,0,0,1,1,0,0,0,0,0,0,0,0,0,0,\"MM/DD/YY\"\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("4,12,16,3,1,2,0,0,0,0,0,0,0,0,0,0,\"NAME: \"\r\n\"NAME:\",\"\",\"\"\r\n"), std::string::npos) << text;
  // The trailer moved to page row 30, the page ends on row 40.
  EXPECT_NE(text.find("30,1,5,0,1,3,0,0,0,0,0,0,0,0,0,0,\"TALLY:\"\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("30,20,10,8,1,3,0,0,0,0,0,0,0,0,0,0,\"TOTAL BALANCE: \"\r\n\"BALANCE:\",\"\",\"\"\r\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 61), "40,1,0,0,1,3,0,0,0,0,0,0,0,0,0,0,\"BOTTOM MARGIN:\"\r\n\"\",\"\",\"\"\r\n");
}

TEST(PaintedForm, RefusedFormsGetTheirNumberedMessage) {
  const std::vector<ViewField> fields = cust();
  auto item = [](int row, int col, const char* label, int width, int field) {
    FormItem i;
    i.row = row;
    i.column = col;
    i.label = label;
    i.width = width;
    i.field = field;
    return i;
  };
  FormPlan detail;
  detail.detail_first = detail.detail_last = 2;
  FormPlan low_trailer = detail;
  low_trailer.trailer_row = 2;
  FormPlan short_page;
  short_page.end = FormEndKind::continuous;
  short_page.end_row = 3;
  struct Case {
    const char* what;
    std::vector<FormItem> items;
    FormPlan plan;
    int most;
    const char* message;  // its start; empty: accepted
  };
  const Case cases[] = {
      {"no item", {}, {}, 40, "280-"},
      {"more items than the table", {item(1, 1, "A", 0, 0), item(2, 1, "B", 0, 0), item(3, 1, "C", 0, 0)}, {}, 2,
       "282-A FORM HOLDS AT MOST 2 ITEMS; THIS ONE HAS 3"},
      {"detail rows with nothing on them", {item(1, 1, "A", 0, 0), item(3, 1, "B", 0, 0)}, detail, 40, "284-NO ITEM STANDS ON THE DETAIL ROWS 2 TO 2"},
      {"a trailer above the detail", {item(1, 1, "A", 0, 0), item(2, 1, "NAME: ", 5, 3), item(3, 1, "T", 0, 0)}, low_trailer, 40, "285-"},
      {"past column 80", {item(1, 70, "NAME: ", 10, 3)}, {}, 40, "286-ITEM 1 (NAME:) PASSES COLUMN 80 BY 5"},
      {"overlapping items", {item(1, 1, "NAME: ", 10, 3), item(1, 16, "CITY: ", 5, 5)}, {}, 40, "287-ITEM 1 AND ITEM 2 OVERLAP ON ROW 1"},
      {"a label alone keeps a blank of room", {item(1, 1, "TOTAL", 0, 0), item(1, 6, "CITY: ", 5, 5)}, {}, 40, "287-"},
      {"a date label of eight characters prints eight", {item(1, 1, "MM/DD/YY", 0, 0), item(1, 9, "X", 0, 0)}, {}, 40, ""},
      {"a value with no field", {item(1, 1, "ZIP: ", 5, 0)}, {}, 40, "283-ITEM 1 (ZIP:) PRINTS A VALUE BUT NAMES NO FIELD"},
      {"a field that is a label", {item(1, 1, "X ", 5, 2)}, {}, 40, "283-"},
      {"the page number needs no field", {item(1, 1, "PAGE: ", 3, 0), item(2, 1, "TALLY:", 4, 0)}, {}, 40, ""},
      {"a page that ends on an item's row", {item(1, 1, "A", 0, 0), item(3, 1, "B", 0, 0)}, short_page, 40, "288-"},
  };
  for (const Case& c : cases) {
    const auto p = form_problem(c.items, c.plan, fields, c.most);
    if (*c.message == '\0') {
      EXPECT_FALSE(p) << c.what << ": " << *p;
    } else {
      ASSERT_TRUE(p) << c.what;
      EXPECT_EQ(p->rfind(c.message, 0), 0u) << c.what << ": " << *p;
    }
  }
}

TEST(PaintedForm, NamesAndFieldAnswers) {
  for (const char* bad : {"", "A.B", "A B", "NINECHARS", "cust", "X-1"}) EXPECT_TRUE(form_name_problem(bad)) << bad;
  for (const char* good : {"CUST", "LIST2", "A1234567"}) EXPECT_FALSE(form_name_problem(good)) << good;
  const std::vector<ViewField> fields = cust();
  const std::pair<const char*, int> answers[] = {{"#3", 3},     {"3", 3},  {"NAME", 3},           {" NAME: ", 3},
                                                 {"CUSTOMER NO.", 1}, {"#2", 0}, {"99", 0}, {"ZIP", 0},
                                                 {"RATING (A/B/C)", 10}};
  for (const auto& [text, field] : answers) EXPECT_EQ(field_named(fields, text), field) << text;
}

class FormWriter : public ::testing::Test {
 protected:
  FormWriter() : t_(std::string(200, ' ')) { t_.state().access_name = "DEMO"; }
  fs::path home(const std::string& name) const { return t_.home().path() / name; }
  TestHost t_;
};

TEST_F(FormWriter, TheWrittenFormIsReadAndRegisteredAsTheReadersExpect) {
  const ListForm f;
  ASSERT_TRUE(write_painted_form(t_.host(), 'B', "LIST", "B:CUST", f.items, f.plan, f.fields));
  EXPECT_EQ(file_bytes(home("B/LIST.FRM")), form_file_text(f.items, f.plan, f.fields));
  EXPECT_FALSE(fs::exists(home("B/LIST.FRM$")));

  // FORM.ADM: one entry of kind two blanks for the view and access name, then the end marker.
  const std::string adm = file_bytes(home("C/FORM.ADM"));
  const FormRegistry reg = parse_form_registry(adm);
  ASSERT_EQ(reg.records.size(), 2u);
  EXPECT_EQ(reg.entries, 1);
  EXPECT_EQ(reg.records[0], registry_entry("B:CUST", "B:LIST", "DEMO", kFormKind));
  EXPECT_TRUE(registry_matches(reg.records[0], kFormKind, registry_name("B:CUST.SCR"), "DEMO"));
  EXPECT_EQ(registry_short_name(reg.records[0]), "LIST");

  // The output choice reads it with the view open: no question, and the report's sections.
  CommonState& st = t_.state();
  const std::vector<ViewField> fields = cust();
  st.field_count = static_cast<std::int16_t>(fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    st.field_label(static_cast<int>(i) + 1) = fields[i].label;
    st.field_attr(3, static_cast<int>(i) + 1) = static_cast<std::int16_t>(fields[i].length);
  }
  ASSERT_EQ(read_form(t_.host(), "B:LIST.FRM", false), FormOutcome::kAccepted);
  EXPECT_EQ(st.form_field_count, 9);
  EXPECT_EQ(st.form_col(5, 4), 1);
  EXPECT_EQ(st.form_col(5, 8), 8);
  const FormLayout layout = form_layout(st);
  EXPECT_EQ(layout.header, 3);
  EXPECT_EQ(layout.detail, 6);
  EXPECT_EQ(layout.trailer, 9);
  EXPECT_EQ(layout.page_item, 2);
  EXPECT_EQ(layout.date_item, 3);
  EXPECT_EQ(layout.trailer_tally, 7);
  EXPECT_EQ(layout.end, FormEnd::page);

  // Written again under its name: the file is replaced, the registry kept as it was.
  const FormNameUse use = form_name_use(t_.host(), 'B', "LIST");
  EXPECT_TRUE(use.file);
  EXPECT_EQ(use.views, std::vector<std::string>{"B:CUST"});
  ListForm g;
  g.plan.end = FormEndKind::none;
  ASSERT_TRUE(write_painted_form(t_.host(), 'B', "LIST", "B:CUST", g.items, g.plan, g.fields));
  EXPECT_EQ(file_bytes(home("B/LIST.FRM")), form_file_text(g.items, g.plan, g.fields));
  EXPECT_EQ(file_bytes(home("C/FORM.ADM")), adm);
}

TEST_F(FormWriter, ALaterFieldOfTheSameLabelIsBoundByItsNumber) {
  const std::vector<ViewField> fields = {{"AMOUNT: ", 6}, {"AMOUNT: ", 8}};
  std::vector<FormItem> items = items_of_canvas(canvas({"AMOUNT: ______   ________"}), fields);
  ASSERT_EQ(items.size(), 2u);
  items[1].field = 2;
  const std::string text = form_file_text(items, {}, fields);
  EXPECT_NE(text.find("\"AMOUNT:\",\"\",\"\"\r\n1,18,8,2,"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 10), "\"\",\"\",\"\"\r\n");
  EXPECT_TRUE(write_painted_form(t_.host(), 'B', "TWO", "B:PAY", items, {}, fields));
}

TEST_F(FormWriter, AFailedWriteLeavesTheOldFormAndRegistry) {
  // An old LIST and an entry of another form before it.
  ListForm old;
  old.plan.end = FormEndKind::none;
  ASSERT_TRUE(write_painted_form(t_.host(), 'B', "OTHER", "B:CUST", old.items, old.plan, old.fields));
  ASSERT_TRUE(write_painted_form(t_.host(), 'B', "LIST", "B:ORDERS", old.items, old.plan, old.fields));
  const std::string old_form = file_bytes(home("B/LIST.FRM"));
  const std::string old_adm = file_bytes(home("C/FORM.ADM"));
  const ListForm fresh;
  bool written = false;
  for (long n = 1; !written; ++n) {
    ASSERT_LT(n, 200);
    t_.keys(std::string(20, ' '));
    CountedFaults faults;
    faults.fail_at(n, ENOSPC);
    t_.host().files().set_faults(&faults);
    written = write_painted_form(t_.host(), 'B', "LIST", "B:CUST", fresh.items, fresh.plan, fresh.fields);
    t_.host().files().set_faults(nullptr);
    EXPECT_FALSE(fs::exists(home("B/LIST.FRM$"))) << n;
    if (!written) {
      EXPECT_EQ(file_bytes(home("B/LIST.FRM")), old_form) << n;
      EXPECT_EQ(file_bytes(home("C/FORM.ADM")), old_adm) << n;
    }
  }
  EXPECT_EQ(file_bytes(home("B/LIST.FRM")), form_file_text(fresh.items, fresh.plan, fresh.fields));
  EXPECT_EQ(parse_form_registry(file_bytes(home("C/FORM.ADM"))).entries, 3);
}

}  // namespace
}  // namespace zel
