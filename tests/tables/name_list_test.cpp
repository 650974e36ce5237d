// The scrolling name list: the names FORM.ADM registers for the view and
// access name, one at a time in the prompt's input area.

#include "shared/forms/name_list.h"
#include "table_fixture.h"

namespace zel {
namespace {

class NameList : public TableSession {
 protected:
  NameList() {
    write('C', "FORM.ADM",
          entry("B:ALT", "B:FIRST", "DEMO", "TB") + entry("B:ALT", "B:INVOICE", "DEMO", "  ") +
              entry("B:ALT", "B:HIDDEN", "VIEW", "TB") + entry("A:ALT", "A:SECOND", "DEMO", "TB") +
              entry("B:CUS", "B:OTHER", "DEMO", "TB") + end_marker() + entry("B:ALT", "B:AFTER", "DEMO", "TB"));
  }
  NamePick pick(NameKind kind, const std::string& keys) {
    snaps.clear();
    test_host().keys(keys, [this](const Screen& s) { snaps.push_back(s); });
    return pick_name(test_host().host(), kind, 21);
  }
  std::string area(std::size_t i) { return snaps.at(i).row_text(22).substr(20, 8); }
};

TEST_F(NameList, StepsThroughTheViewsNames) {
  // Down to the second table (the drive does not decide), down again wraps
  // to the first; up from the second skips the entries that do not match.
  NamePick p = pick(NameKind::kTable, "{SNAP}{DOWN}{SNAP}{DOWN}{SNAP}{DOWN}{UP}{SNAP}{UP}{SNAP}{ENTER}");
  EXPECT_EQ(area(0), "FIRST   ");
  EXPECT_EQ(area(1), "SECOND  ");
  EXPECT_EQ(area(2), "FIRST   ");
  EXPECT_EQ(area(3), "FIRST   ");
  EXPECT_EQ(area(4), "FIRST   ");  // up on the first record stays
  EXPECT_EQ(p.name, "FIRST");
  EXPECT_FALSE(p.no_names);
  EXPECT_TRUE(snaps[0].row_text(21).find(" USE ARROWS (") != std::string::npos);

  p = pick(NameKind::kTable, "{DOWN}x{ENTER}");
  EXPECT_EQ(p.name, "SECOND");
  p = pick(NameKind::kForm, "{ENTER}");
  EXPECT_EQ(p.name, "INVOICE");
  p = pick(NameKind::kTable, "{F2}");
  EXPECT_EQ(p.key_code, 6);
  EXPECT_TRUE(p.name.empty());
}

TEST_F(NameList, NoNamesForTheView) {
  state().scr_name = "B:NONE.SCR";
  const NamePick p = pick(NameKind::kTable, "");
  EXPECT_TRUE(p.no_names);
  std::filesystem::remove(file('C', "FORM.ADM"));
  EXPECT_TRUE(pick(NameKind::kForm, "").no_names);
  EXPECT_FALSE(exists('C', "FORM.ADM"));
}

// "S" at the table name prompt: the picked name is kept as the table.
TEST_F(NameList, PickedAtTheTablePrompt) {
  run(0, 0, "KS{DEL}{DEL}{ENTER}{DOWN}{ENTER}X");
  EXPECT_TRUE(exists('B', "SECOND.SEL"));
  // No table for the view: the prompt asks again.
  state().scr_name = "B:NONE.SCR";
  snaps.clear();
  run(0, 0, "KS{DEL}{DEL}{ENTER}{SNAP}{F1}X");
  EXPECT_TRUE(shown_in_snaps("ENTER TABLE NAME =>"));
}

}  // namespace
}  // namespace zel
