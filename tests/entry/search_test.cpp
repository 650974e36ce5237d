// Finding records by the beginning of their key, the next-record walk
// through the query and the key range, the id check of index entries, and
// the start of the program by its hand-over codes.

#include <gtest/gtest.h>

#include "entry_fixture.h"

namespace zel {
namespace {

bool shows(const std::string& screen, const std::string& text) { return screen.find(text) != std::string::npos; }

// The ids follow the order of adding, so DELTA is 1, ALPHA 2, ECHO 3, BRAVO 4 and CHARLI 5, while
// the walks below meet them in key order. The closing F1 ends the adding and E leaves the program.
const std::string kFive = "A" + record_keys("DELTA", "PARIS", "12") + record_keys("ALPHA", "ROME", "3") +
                          record_keys("ECHO", "OSLO", "7") + record_keys("BRAVO", "LYON", "45") +
                          record_keys("CHARLI", "BERN", "100") + "{F1}E";

// One compiled condition "#f op constant" as the whole query.
void one_condition(CommonState& st, int f, int kind, int op, const std::string& constant) {
  // The compiled tables below are filled by hand, without compile_query, so this text only has to
  // be non-empty for the query to count as active.
  st.query = "#" + std::to_string(f) + "?" + constant;
  st.query_values = constant;
  // Element 0 is a filler that lets the loop copy cond[k] to the 1-based row k.
  const int cond[8] = {0, kind, f, st.field_attr(attr::kLength, f), op, 4, 1, static_cast<int>(constant.size())};
  for (int k = 1; k <= 7; ++k) st.query_conds(k, 1) = static_cast<std::int16_t>(cond[k]);
  st.query_terms(1, 1) = 1;
  st.query_sets(2, 1) = 1;
  st.query_flags(1) = 0;
}

// Each case gets a fresh fixture, so neither the browse position nor the key range of one case
// reaches the next. An empty name means the walk ran past the last match; a name after it shows
// the next N starting again from the front.
TEST(NextRecord, TheQueryPicksTheRecordsAndAKeyConditionBoundsTheWalk) {
  struct Case {
    int field, kind, op;
    std::string constant;
    std::vector<std::string> names;  // shown after each Next; "" = none
  };
  // Read from the names expected, op 1 is equal, 2 less, 3 less or equal, 4 greater, 5 greater or
  // equal and 6 not equal. CHARLIZ with op 5 still finds CHARLI, because only six characters are
  // compared.
  const Case cases[] = {
      {1, 1, 1, "DELTA", {"DELTA_", "", "DELTA_"}},
      {1, 1, 4, "CHARLI", {"DELTA_", "ECHO__", ""}},
      {1, 1, 3, "BRAVO", {"ALPHA_", "BRAVO_", ""}},
      {3, 2, 1, "45", {"BRAVO_", "", "BRAVO_"}},  // a field that is not indexed
      // A constant longer than the key is compared over the key's length
      // only; the index entry's next field (CITY, here BERN) never is.
      {1, 1, 1, "CHARLIA", {"CHARLI", "", "CHARLI"}},
      {1, 1, 2, "CHARLIZ", {"ALPHA_", "BRAVO_", ""}},
      {1, 1, 3, "CHARLIA", {"ALPHA_", "BRAVO_", "CHARLI", ""}},
      {1, 1, 4, "CHARLIA", {"DELTA_", "ECHO__", ""}},
      {1, 1, 5, "CHARLIZ", {"CHARLI", "DELTA_", "ECHO__", ""}},
      {1, 1, 6, "CHARLIA", {"ALPHA_", "BRAVO_", "DELTA_", "ECHO__", ""}},
  };
  for (const Case& c : cases) {
    EntryFixture fx;
    fx.run(kFive);
    one_condition(fx.st(), c.field, c.kind, c.op, c.constant);
    std::string keys;
    // One N and one screen for each expected name, so snaps[i] belongs to names[i].
    for (std::size_t i = 0; i < c.names.size(); ++i) keys += "N{SNAP}";
    fx.run(keys + "E", 114);
    // A condition on the indexed NAME turns the range on even for op 6. That operator excludes a
    // key in the middle and gives no end to start or stop at, so key_op stays 0. QTY is not
    // indexed and leaves both at 0.
    EXPECT_EQ(fx.st().key_range_on, c.field == 1 ? 1 : 0) << c.constant;
    EXPECT_EQ(fx.st().key_op, c.field == 1 && c.op != 6 ? c.op : 0) << c.constant;
    ASSERT_EQ(fx.snaps.size(), c.names.size());
    for (std::size_t i = 0; i < c.names.size(); ++i) {
      // The form draws blanks as underscores, so six of them mean that no record is shown.
      const std::string want = "NAME: " + (c.names[i].empty() ? std::string("______") : c.names[i]);
      EXPECT_TRUE(shows(fx.snaps[i], want)) << c.constant << " step " << i << "\n" << fx.snaps[i];
    }
  }
}

// Five of the six keys share their first nine characters, ABCDEFGHI, so the group keys alone
// cannot tell them apart. The find has to go on through the entries, comparing everything that was
// typed.
TEST(FindByKey, LongKeysCompareNineCharactersWithGroupsAndAllTypedWithEntries) {
  EntryFixture fx({{"KEY: ", 12, 1, ""}});
  std::string keys = "A";
  for (const char* k : {"ABCDEFGHIJKA", "ABCDEFGHIJKB", "ABCDEFGHIJKC", "ABCDEFGHIJKD", "ABCDEFGHIJZZ", "B"})
    keys += typed(k, 12);
  fx.run(keys + "{F1}E");
  // With a single group there would be no choice between groups to test.
  ASSERT_GE(fx.st().group_count, 2);
  // The 11-character prefixes need Enter, while ABCDEFGHIJKC fills the 12-character field and ends
  // the input by itself.
  fx.run("FABCDEFGHIJZ{ENTER}{SNAP}FABCDEFGHIJKC{SNAP}FABCDEFGHIJX{ENTER}{SNAP}E", 114);
  ASSERT_EQ(fx.snaps.size(), 3u);
  EXPECT_TRUE(shows(fx.snaps[0], "KEY: ABCDEFGHIJZZ")) << fx.snaps[0];
  EXPECT_TRUE(shows(fx.snaps[1], "KEY: ABCDEFGHIJKC"));
  EXPECT_EQ(fx.st().record_found, 0) << "no key begins with ABCDEFGHIJX";
  EXPECT_EQ(fx.st().record_shown, 0);
}

TEST(FindByKey, AnEntryWithAnIdOutsideTheFileEndsTheProgram) {
  EntryFixture fx;
  fx.run(kFive);
  // The first entry of the loaded group 1 (ALPHA, id 2) holds id 99.
  {
    ViewFiles files(fx.host());
    // After the split, group 1 holds ALPHA and BRAVO. Loading it makes sure that entry 1 is
    // ALPHA's, whichever group the run before left in memory.
    ASSERT_TRUE(files.load_group(1));
  }
  // Five records make 1 to 5 the valid ids. Only the copy in memory is changed, so the find must
  // use the loaded group to meet the 99.
  fx.st().entry_id(1) = 99;
  const HandOverSeen h = fx.run("FAL{ENTER}{SNAP} ", 114);
  ASSERT_EQ(fx.snaps.size(), 1u);
  // The message names the entry's place in the group, 1, and then the id found there, 99.
  EXPECT_TRUE(shows(fx.snaps[0], "36- 1  99  BAD DATA, PRESS ANY KEY TO PROCEED")) << fx.snaps[0];
  EXPECT_EQ(h.program, "ZELHUB");
  EXPECT_EQ(h.state_code, 110);
}

// The selection, query and sort are put straight into the common state, so the test covers the
// cancelling alone.
TEST(CancelMenu, FieldNumbersClearTheSelectionAndEachCancelIsConfirmed) {
  EntryFixture fx;
  fx.run(kFive);
  CommonState& st = fx.st();
  st.fields_selected = 1;
  st.field_selected(2) = 0;
  st.query = "#1=A";
  st.sort_key_len = 6;
  st.sort_spec(1, 1) = 1;
  // One X serves all three cancels: the menu stays open after each, or S would hand over to ZELASK
  // as it does in the entry menu. R goes back and E leaves.
  fx.run("XF{SNAP}Q{SNAP}S{SNAP}RE", 114);
  ASSERT_EQ(fx.snaps.size(), 3u);
  EXPECT_TRUE(shows(fx.snaps[0], "│ 1NAME: ______")) << fx.snaps[0];
  EXPECT_TRUE(shows(fx.snaps[0], "│ 3QTY: ___"));
  EXPECT_TRUE(shows(fx.snaps[0], "ALL FIELDS- CANCELLED"));
  EXPECT_TRUE(shows(fx.snaps[1], "QUERY- CANCELLED"));
  EXPECT_EQ(st.fields_selected, 0);
  // Cancelling the selection marks every field as selected again, not only field 2, which was
  // switched off above.
  for (int f = 1; f <= 3; ++f) EXPECT_EQ(st.field_selected(f), 1) << f;
  EXPECT_EQ(st.query, "");
  EXPECT_EQ(st.sort_key_len, 0);
  EXPECT_EQ(st.sort_spec(1, 1), 0);
}

TEST(StatusLine, ShowsTheQueryTheRightsTheSortAndTheSelection) {
  EntryFixture fx;
  fx.st().query = "#1=A";
  fx.st().fields_selected = 1;
  fx.run("{SNAP}E", 114);
  // This is the whole screen, not a single row; the checks search all of it.
  const std::string line = fx.snaps.at(0).substr(0);
  EXPECT_TRUE(shows(line, "└ QUERY IS ACTIVE            ─── UPDATE & BROWSE ───")) << line;
  EXPECT_TRUE(shows(line, "── FIELDS SELECTED ┘"));
  // With the query cleared and a sort key length set, the left part of the line is plain border
  // again and the sort notice appears.
  fx.st().query.clear();
  fx.st().sort_key_len = 4;
  fx.st().access_mode = "BR";
  fx.run("{SNAP}E", 114);
  EXPECT_TRUE(shows(fx.snaps.at(0), "└──────────────────────────────   SORT IS ACTIVE   ─")) << fx.snaps[0];
}

// The empty key scripts show that these starts hand over without waiting for a key.
TEST(StartUp, FreshStartsAndHandOverCodesGoWhereTheyMust) {
  {
    EntryFixture fx;
    fx.st().return_code = 7;
    fx.st().screen_kind = 1;
    fx.st().master_scr_name = "B:MAIN.SCR";
    const HandOverSeen h = fx.run("", -1);
    EXPECT_EQ(h.program, "ZELTOP");
    EXPECT_EQ(h.state_code, 0);
    EXPECT_EQ(fx.st().master_scr_name, "");
  }
  {
    EntryFixture fx;
    const HandOverSeen h = fx.run("", -1);
    EXPECT_EQ(h.program, "ZELHUB");
    EXPECT_EQ(h.state_code, 102);
  }
  {
    EntryFixture fx;
    fx.st().run_mode = 4;
    fx.st().out_kind = 5;
    const HandOverSeen h = fx.run("", 107);
    EXPECT_EQ(h.program, "ZELASK") << "a multi-record update, not the entry menu";
    EXPECT_EQ(h.state_code, 5);
    EXPECT_EQ(fx.st().return_code, 2);
  }
  {
    // Any other code selects every stored field with a length, except the
    // master's own fields on an alternate screen.
    EntryFixture fx;
    fx.st().screen_kind = 1;
    fx.st().field_attr(attr::kKind, 3) = 3;
    // All marks are cleared first, so a 1 found afterwards can only come from the start itself.
    for (int f = 1; f <= 3; ++f) fx.st().field_selected(f) = 0;
    const HandOverSeen h = fx.run("E", 0);
    EXPECT_EQ(h.state_code, 110);
    EXPECT_EQ(fx.st().field_selected(1), 1);
    EXPECT_EQ(fx.st().field_selected(2), 1);
    EXPECT_EQ(fx.st().field_selected(3), 0);
  }
}

TEST(StartUp, ARecordShownBeforeAHandOverCanStillBeUpdated) {
  EntryFixture fx;
  fx.run(kFive);
  // record_shown stays 1 in the common state, so the U of the next run opens CHARLI's form
  // directly instead of asking for a key.
  fx.run("FCH{ENTER}S", 114);  // to ZELASK with CHARLI on the form
  ASSERT_EQ(fx.st().record_shown, 1);
  fx.run("U{ENTER}OSLO {ENTER}E", 114);
  // A record is 6 + 5 + 3 = 14 characters, and CHARLI has id 5, so it starts at 4 * 14 = 56.
  EXPECT_EQ(fx.data().substr(4 * 14, 14), "CHARLIOSLO 100");
}

}  // namespace
}  // namespace zel
