// The FORM.ADM entries of selection tables: added at the end marker,
// left alone when a table is saved again, removed by moving the last entry
// into its place, and a name that another view owns refused.

#include "shared/forms/form_registry.h"
#include "table_fixture.h"

namespace zel {
namespace {

class Registry : public TableSession {
 protected:
  // A registry with a form of this view, a table of another view and a
  // table of this view under another access name.
  std::string three_entries() {
    return entry("B:ALT", "B:INVOICE", "DEMO", "  ") + entry("B:CUS", "B:OTHER", "DEMO", "TB") +
           entry("B:ALT", "B:ORDSTAT", "VIEW", "TB");
  }
};

TEST_F(Registry, AddSaveAgainAndConflict) {
  // Records after the end marker are kept as they lie.
  const std::string after = std::string(80, 'Z');
  write('C', "FORM.ADM", three_entries() + end_marker() + after);
  run(0, 0, "KORDSTAT{ENTER}X");
  const std::string added = three_entries() + entry("B:ALT", "B:ORDSTAT", "DEMO", "TB") + end_marker();
  EXPECT_EQ(read('C', "FORM.ADM"), added);
  // Saving again under the same name rewrites the table only.
  state().field_width(1) = 3;
  run(0, 0, "KORDSTAT{ENTER}X");
  EXPECT_EQ(read('C', "FORM.ADM"), added);
  // OTHER belongs to another view of the same access name.
  snaps.clear();
  run(0, 0, "KOTHER{ENTER}{SNAP}xX");
  EXPECT_TRUE(shown_in_snaps("57-B:OTHER IS IN USE"));
  EXPECT_FALSE(exists('B', "OTHER.SEL"));
  EXPECT_EQ(read('C', "FORM.ADM"), added);
}

TEST_F(Registry, DeleteMovesTheLastEntry) {
  write('C', "FORM.ADM", three_entries() + end_marker());
  run(0, 0, "KMINE{ENTER}KLAST{ENTER}X");
  ASSERT_TRUE(exists('B', "MINE.SEL"));
  // N keeps both the file and the entry.
  const std::string before = read('C', "FORM.ADM");
  run(0, 0, "DMINE{ENTER}NX");
  EXPECT_TRUE(exists('B', "MINE.SEL"));
  EXPECT_EQ(read('C', "FORM.ADM"), before);
  snaps.clear();
  run(0, 0, "DMINE{ENTER}{SNAP}Y{SNAP}xX");
  EXPECT_TRUE(shown_in_snaps("DELETION REQUESTED, ARE YOU SURE ?"));
  EXPECT_TRUE(shown_in_snaps(" DELETED "));
  EXPECT_FALSE(exists('B', "MINE.SEL"));
  std::string last = entry("B:ALT", "B:LAST", "DEMO", "TB");
  std::string marker = last;
  marker[0] = '\1';
  marker[10] = '\1';
  EXPECT_EQ(read('C', "FORM.ADM"), three_entries() + last + marker + end_marker());
  // A table of another view cannot be deleted from here.
  run(0, 0, "DOTHER{ENTER}xX");
  EXPECT_EQ(read('C', "FORM.ADM").substr(80, 80), entry("B:CUS", "B:OTHER", "DEMO", "TB"));
}

TEST_F(Registry, DeletingTheOnlyEntryLeavesTheEndMarkerFirst) {
  run(0, 0, "KONLY{ENTER}DONLY{ENTER}YxX");
  const std::string adm = read('C', "FORM.ADM");
  ASSERT_EQ(adm.size(), 160u);
  EXPECT_EQ(adm[0], '\1');
  EXPECT_EQ(adm[10], '\1');
  EXPECT_FALSE(exists('B', "ONLY.SEL"));
}

// Registries that are missing, empty, cut short, without an end marker or
// with garbage: the table is still saved and registered, nothing is lost.
TEST_F(Registry, DamagedRegistries) {
  const std::string one = entry("B:CUS", "B:OTHER", "DEMO", "TB");
  const struct {
    const char* name;
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"EMPTY", "", entry("B:ALT", "B:T", "DEMO", "TB") + end_marker()},
      {"NOEND", one, one + entry("B:ALT", "B:T", "DEMO", "TB") + end_marker()},
      {"CUT", one + one.substr(0, 30),
       one + one.substr(0, 30) + std::string(50, '\0') + entry("B:ALT", "B:T", "DEMO", "TB") + end_marker()},
      {"GARBAGE", std::string(80, '\xEE') + end_marker(),
       std::string(80, '\xEE') + entry("B:ALT", "B:T", "DEMO", "TB") + end_marker()},
  };
  for (const auto& c : cases) {
    write('C', "FORM.ADM", c.bytes);
    std::filesystem::remove(file('B', "T.SEL"));
    run(0, 0, "KT{DEL}{DEL}{ENTER}X");
    EXPECT_TRUE(exists('B', "T.SEL")) << c.name;
    EXPECT_EQ(read('C', "FORM.ADM"), c.expected) << c.name;
  }
}

// FORM.ADM is written beside and renamed over: when that cannot be done the
// registry stays as it was, whole.
TEST_F(Registry, FailedUpdateKeepsTheRegistry) {
  write('C', "FORM.ADM", three_entries() + end_marker());
  std::filesystem::create_directory(file('C', "FORM.ADM$"));
  run(0, 0, "KNEWONE{ENTER}X");
  EXPECT_TRUE(exists('B', "NEWONE.SEL"));
  EXPECT_EQ(read('C', "FORM.ADM"), three_entries() + end_marker());
}

TEST(RegistryReader, EntriesEndAtTheFirstRecordNotAboveTheBlank) {
  const FormRegistry r = parse_form_registry(std::string(80, 'A') + std::string(80, ' ') + std::string(80, 'B'));
  EXPECT_EQ(r.entries, 1);
  EXPECT_EQ(r.records.size(), 3u);
  EXPECT_EQ(parse_form_registry(std::string(100, 'A')).records[1], std::string(20, 'A') + std::string(60, '\0'));
}

}  // namespace
}  // namespace zel
