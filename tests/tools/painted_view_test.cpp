// The designer's model of a new view: what a painted canvas becomes, which
// layouts and names are refused, and the bytes of the screen file and the
// administration record, read back by the readers ZELHUB opens a view with.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "outside/tools/field_settings.h"
#include "outside/tools/painted_view.h"
#include "outside/tools/view_writer.h"
#include "shared/views/adm_record.h"
#include "shared/screen/field_examination.h"
#include "shared/screen/layout_check.h"
#include "shared/views/screen_file.h"
#include "shared/screen/view_display.h"
#include "shared/views/view_lookup.h"
#include "test_host.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

Canvas canvas(std::initializer_list<const char*> rows) {
  Canvas c;
  for (const char* r : rows) {
    std::string line(r);
    line.resize(80, ' ');
    c.rows.push_back(line);
  }
  return c;
}

// BOOKS as the walk paints it: title (the key), an indexed author, a year,
// a price with decimals, a genre from a value list, and a heading.
std::vector<PaintedField> books() {
  std::vector<PaintedField> f = fields_of_canvas(canvas({
      "                              *** BOOKS ***",
      "   TITLE:  ____________________",
      "   AUTHOR: ____________________",
      "   YEAR:   ____   PRICE: ________",
      "   GENRE:  _______",
  }));
  f[1].indexed = true;
  f[2].indexed = true;
  f[3].mask = class_mask('I', 4);
  f[4].mask = class_mask('D', 8);
  f[5].mask = class_mask('A', 7);
  f[5].stmt = padded_value_list("FICTION/POETRY/HISTORY", 7, false);
  return f;
}

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(PaintedView, ACanvasBecomesLabelsAndInputAreasInFieldOrder) {
  const std::vector<PaintedField> f = fields_of_canvas(canvas({
      "",
      "   NAME: ______  CITY:____   (AS ON THE LETTER)",
      "   HEAD ONE      HEAD TWO",
  }));
  ASSERT_EQ(f.size(), 5u);
  EXPECT_EQ(f[0].row, 3);
  EXPECT_EQ(f[0].column, 4);
  EXPECT_EQ(f[0].label, "NAME: ");
  EXPECT_EQ(f[0].length, 6);
  EXPECT_EQ(f[1].label, "CITY:");  // the blanks before a label are not part of it
  EXPECT_EQ(f[1].column, 18);
  EXPECT_EQ(f[1].length, 4);
  EXPECT_EQ(f[2].label, "(AS ON THE LETTER)");
  EXPECT_EQ(f[2].length, 0);
  EXPECT_EQ(f[3].label, "HEAD ONE");  // three blanks or more set labels apart
  EXPECT_EQ(f[4].label, "HEAD TWO");
  EXPECT_EQ(f[4].row, 4);

  TestHost t;
  const Canvas back = canvas_of_fields(t.state(), f);
  EXPECT_EQ(fields_of_canvas(back).size(), f.size());
  EXPECT_EQ(back.rows[1].substr(0, 47), "   NAME: ______  CITY:____   (AS ON THE LETTER)");
}

TEST(PaintedView, BadLayoutsAreRefusedWithTheirNumberedMessage) {
  TestHost t;
  t.state().max_fields = 6;
  struct Case {
    const char* what;
    std::function<void(std::vector<PaintedField>&)> change;
    const char* message;  // the start of the message; empty: sound
  };
  const Case cases[] = {
      {"as painted", [](auto&) {}, ""},
      {"more fields than max_fields", [](auto& f) { f.push_back(f.back()), f.back().row = 12; }, "213-A VIEW HOLDS AT MOST 6 FIELDS"},
      {"no stored field", [](auto& f) { for (auto& x : f) x.length = 0; }, "214-"},
      {"below the row limit", [](auto& f) { f[5].row = 21; }, "212-FIELD 6 IS ON ROW 21"},
      {"on the frame's top row", [](auto& f) { f[0].row = 1; }, "212-FIELD 1 IS ON ROW 1"},
      {"past column 79", [](auto& f) { f[5].length = 70; }, "211-FIELD 6 PASSES COLUMN 79"},
      {"overlapping on a row", [](auto& f) { f[3].length = 9; }, "210-FIELD 4 AND FIELD 5 OVERLAP ON ROW 5"},
      {"a key that is not indexed", [](auto& f) { f[1].indexed = false; }, "221-FIELD 2 IS THE KEY"},
  };
  for (const Case& c : cases) {
    std::vector<PaintedField> f = books();
    c.change(f);
    const auto problem = layout_problem(t.state(), f);
    if (*c.message == 0) {
      EXPECT_FALSE(problem) << c.what << ": " << problem.value_or("");
    } else {
      ASSERT_TRUE(problem) << c.what;
      EXPECT_EQ(problem->rfind(c.message, 0), 0u) << c.what << ": " << *problem;
    }
  }
}

TEST(PaintedView, ViewNamesAreCapitalsAndDigitsUpToEight) {
  const std::pair<const char*, const char*> cases[] = {
      {"BOOKS", nullptr}, {"B2", nullptr}, {"ABCDEFGH", nullptr}, {"", "201-"},       {"ABCDEFGHI", "202-"},
      {"BOOKS.SCR", "203-"}, {"MY BOOKS", "204-"}, {"books", "205-"}, {"B/OOKS", "205-"}, {"B:BOOKS", "205-"},
  };
  for (const auto& [name, message] : cases) {
    const auto problem = view_name_problem(name);
    if (!message) {
      EXPECT_FALSE(problem) << name;
    } else {
      ASSERT_TRUE(problem) << name;
      EXPECT_EQ(problem->substr(0, 4), message) << name;
    }
  }
}

TEST(PaintedView, ShortValuesOfAListAreFilledToTheFieldLength) {
  EXPECT_EQ(padded_value_list("FICTION/POETRY/ART", 7, false), "FICTION/POETRY /ART    ");
  EXPECT_EQ(padded_value_list("5/10/100", 3, true), "  5/ 10/100");
  EXPECT_EQ(padded_value_list("001-500", 3, true), "001-500");  // ranges as typed
  EXPECT_EQ(padded_value_list("TOOLONGVALUE/X", 7, false), "TOOLONGVALUE/X");  // left to the examination
  EXPECT_EQ(padded_value_list("A", 3, false), "A  ");
}

TEST(PaintedView, TheWrittenViewIsWhatZelhubReadsAndChecks) {
  TestHost t;
  CommonState& st = t.state();
  st.start_access = "DEMO";
  st.access_name = "DEMO";
  st.cfg_hub_switch = 1;
  st.data_drive = "B";
  const std::vector<PaintedField> fields = books();
  ASSERT_TRUE(write_new_view(t.host(), 'B', "BOOKS", fields, "MY BOOKS"));

  // The screen file, byte for byte.
  const std::string scr = read_file(t.home().path() / "B" / "BOOKS.SCR");
  EXPECT_EQ(scr,
            "2,31,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"*** BOOKS ***\"\r\n\"\",\"\",\"\"\r\n"
            "3,4,20,1,2,0,0,0,0,1,0,0,0,0,0,0,\"TITLE:  \"\r\n\"\",\"\",\"\"\r\n"
            "4,4,20,21,2,0,0,0,0,21,0,0,0,0,0,0,\"AUTHOR: \"\r\n\"\",\"\",\"\"\r\n"
            "5,4,4,41,0,0,0,0,0,0,0,0,0,0,0,0,\"YEAR:   \"\r\n\"'I\",\"\",\"\"\r\n"
            "5,19,8,45,0,0,0,0,0,0,0,0,0,0,0,0,\"PRICE: \"\r\n\"+D\",\"\",\"\"\r\n"
            "6,4,7,53,0,0,0,0,0,0,0,0,0,0,0,0,\"GENRE:  \"\r\n\"*A\",\"FICTION/POETRY /HISTORY\",\"\"\r\n");
  for (const char* empty : {"BOOKS.DAT", "BOOKS.IND", "BOOKS.CTL"}) {
    EXPECT_TRUE(fs::exists(t.home().path() / "B" / empty)) << empty;
    EXPECT_EQ(fs::file_size(t.home().path() / "B" / empty), 0u) << empty;
  }

  // The administration record: the key's label without ":", its length.
  const std::string adm = read_file(t.home().path() / "C" / "SCREEN.ADM");
  ASSERT_EQ(adm.size(), 80u);
  EXPECT_EQ(adm.substr(0, 38), "B:BOOKS   B:BOOKS   DEMOALTITLE       ");
  EXPECT_EQ(adm.substr(38, 2), std::string("\x14\x00", 2));
  EXPECT_EQ(adm.substr(40), "MY BOOKS" + std::string(32, ' '));

  // ZELHUB finds it for the access name, counts and reads the fields, and
  // its examination and layout check pass them.
  set_view_names(st, 'B', "BOOKS");
  st.screen_kind = 0;
  const FoundView found = find_view(t.host());
  EXPECT_EQ(found.record, 1);
  EXPECT_EQ(found.right, "AL");
  count_screen_fields(t.host());
  ASSERT_EQ(st.field_count, 6);
  EXPECT_GT(st.view_total, 0);
  ASSERT_FALSE(read_screen_fields(t.host()));
  FieldExamination exam;
  EXPECT_TRUE(check_layout(t.host(), [&exam](Host& h, int f) { return examine_field(h, f, exam); }));
  const ViewLengths lengths = set_master_positions(st);
  EXPECT_EQ(lengths.record, 59);
  EXPECT_EQ(lengths.index, 40);  // the title and the author
  derive_statement_kinds(st);
  EXPECT_EQ(st.field_attr(17, 4), stmt_kind::kNumeric);
  EXPECT_EQ(st.field_attr(17, 5), stmt_kind::kNumeric);

  // The name is in use now, by its record and by its files.
  EXPECT_TRUE(view_name_in_use(t.host(), 'B', "BOOKS"));
  EXPECT_FALSE(view_name_in_use(t.host(), 'B', "BOOK"));
}

TEST(PaintedView, AFailedWriteLeavesNothingOfTheView) {
  TestHost t;
  CommonState& st = t.state();
  st.start_access = "DEMO";
  const std::string before = "B:CUST     B:CUST     DEMOAL" + std::string(52, ' ');
  std::ofstream(t.home().path() / "C" / "SCREEN.ADM", std::ios::binary) << before;
  // The administration file cannot be replaced: the new one cannot be made
  // beside it (as on a full disk).
  fs::create_directories(t.home().path() / "C" / "SCREEN.ADM$");
  t.keys("x");
  EXPECT_FALSE(write_new_view(t.host(), 'B', "BOOKS", books(), "MY BOOKS"));
  EXPECT_NE(t.row(st.msg_row).find("05-CANNOT STORE C:SCREEN"), std::string::npos) << t.row(st.msg_row);
  for (const char* name : {"BOOKS.SCR", "BOOKS.DAT", "BOOKS.IND", "BOOKS.CTL", "BOOKS.SCR$"})
    EXPECT_FALSE(fs::exists(t.home().path() / "B" / name)) << name;
  EXPECT_EQ(read_file(t.home().path() / "C" / "SCREEN.ADM"), before);
}

TEST(PaintedView, MasksAreOfferedByNameAndFoundAgain) {
  TestHost t;
  const std::vector<MaskChoice> choices = mask_choices(t.state());
  ASSERT_EQ(choices.size(), 10u);  // four letter classes, D I $, three dates
  EXPECT_EQ(choices[4].text, "NUMBER WITH DECIMALS");
  EXPECT_EQ(choices[5].text, "WHOLE NUMBER");
  EXPECT_EQ(choices[6].text, "AMOUNT SHOWN WITH $");
  PaintedField date;
  date.length = 8;
  date.mask = date_mask(8);
  date.stmt = "MM/DD/YY";
  EXPECT_EQ(choices[static_cast<std::size_t>(mask_choice_of(choices, date) - 1)].text, "DATE MM/DD/YY");
  PaintedField year;
  year.length = 4;
  year.mask = class_mask('I', 4);
  EXPECT_EQ(mask_choice_of(choices, year), 6);
}

}  // namespace
}  // namespace zel

namespace zel {
namespace {

// Statements of a painted view are examined and compiled as ZELHUB does
// when it opens the view: the sound ones pass, the others stop at their field.
TEST(PaintedView, StatementsAreExaminedAsZelhubExaminesThem) {
  struct Case {
    const char* stmt;  // of the price field (field 5, a number with decimals) or the year (field 4)
    int failed;        // index of the field that fails; -1 none
    const char* message;
    std::size_t field = 4;
  };
  const Case cases[] = {
      {"", -1, ""},
      {"COMPUTE #4*1.5", -1, ""},
      {"ASSIGN 9.99 ON-ADD ELSE SKIP", -1, ""},
      {"  1-500", -1, ""},
      {"COMPUTE #4*", 4, "15-WRONG OPERATOR/GROUPINGS"},
      {"COMPUTE #6+1", 4, "17-INVALID FIELD # /LENGTH/FORMAT #6"},  // the genre holds letters
      {"COMPUTE (#4+1", 4, "13-PARENTHESIS INEQUALITY"},
      {"ASSIGN 1.5 ON-NEW", 4, "10-ASSIGNMENT OF FIELD # 5  IS INCORRECT"},
      {"ASSIGN 123456789", 4, "09-STRING LENGTH EXCEEDS LENGTH OF FIELD # 5  BY 1"},
      {"1900-1", 3, "96-EDIT SPECS. OF FIELD 4 ", 3},  // the high bound, filled up, is below the low one
      {"1800-1999", -1, "", 3},
  };
  for (const Case& c : cases) {
    TestHost t("x x x x x x");
    t.state().max_compute_fields = 10;
    t.state().max_compute_ops = 20;
    t.state().max_compute_sets = 5;
    t.state().compute_ops = "+-*/^><";
    t.state().dimension_arrays();
    std::vector<PaintedField> f = books();
    f[c.field].stmt = c.stmt;
    const int failed = examine_painted_view(t.host(), f);
    EXPECT_EQ(failed, c.failed) << c.stmt;
    if (c.failed >= 0) {
      const std::string shown = t.screen().as_text();
      EXPECT_NE(shown.find(c.message), std::string::npos) << c.stmt << "\n" << shown;
    }
  }
}

}  // namespace
}  // namespace zel
