// The lookup check at entry: the halving search over the field's entries,
// blank values, a typed key that is the beginning of a longer table key,
// and the copy of fields from the record found.

#include "shared/lookup/lookup_check.h"
#include "lookup_fixture.h"

namespace zel {
namespace {

class LookupAtEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.read(2, "LOOKUP CUSTOMER NO. IN-FILE CUST COPY NAME, CITY"));
    ASSERT_EQ(h.build(), 0);
  }
  bool check(const std::string& typed) { return check_lookup_at_entry(h.host(), 2, typed, EntryWalk{reached, true}); }
  std::string value(int f) { return h.st().field_value(f); }
  static std::string pad(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
  }

  LookupHome h;
  int reached = 2;
};

TEST_F(LookupAtEntry, EveryKeyOfTheFileIsFoundAndOthersAreNot) {
  for (const auto& [id, key] : h.customers()) {
    EXPECT_TRUE(check(key)) << key;
    EXPECT_EQ(h.st().lookup_id, id) << key;
  }
  for (const char* key : {"10000", "10002", "99999", "ZZZZZ", "0"}) EXPECT_FALSE(check(key)) << key;
}

TEST_F(LookupAtEntry, ABlankValueIsAcceptedAndAShortKeyMatchesByItsBeginning) {
  EXPECT_TRUE(check("     "));
  EXPECT_EQ(value(3), std::string(24, ' '));  // nothing copied
  ASSERT_TRUE(check("1010"));
  const auto entries = h.customers();
  const auto match = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == h.st().lookup_id; });
  ASSERT_NE(match, entries.end());
  EXPECT_EQ(match->second.substr(0, 4), "1010");
  // A value longer than the key is compared over the key's length.
  EXPECT_TRUE(check("10106XYZ"));
}

TEST_F(LookupAtEntry, TheFoundRecordsFieldsAreCopiedAndShown) {
  ASSERT_TRUE(check("10106"));
  EXPECT_EQ(value(3), pad("PAUL MORGAN", 24));
  EXPECT_EQ(value(4), pad("MADISON", 16));
  EXPECT_EQ(reached, 4);
  // At the input areas (the labels are not drawn here).
  EXPECT_EQ(h.row(5).substr(9), "PAUL MORGAN_____________");
  EXPECT_EQ(h.row(6).substr(9), "MADISON_________");
  // The cursor is back at the lookup field.
  EXPECT_EQ(h.t.screen().row(), 4);
  EXPECT_EQ(h.t.screen().col(), 14);
}

TEST_F(LookupAtEntry, AFieldPassedOverByTheCopyKeepsItsCarriedValue) {
  ASSERT_TRUE(h.read(2, "LOOKUP CUSTOMER NO. IN-FILE CUST COPY CITY"));
  ASSERT_EQ(h.build(), 0);
  h.st().field_attr(attr::kCarry, 3) = 1;
  h.st().field_note(3) = "FROM THE ORDER BEFORE";
  ASSERT_TRUE(check("10106"));
  EXPECT_EQ(value(3), pad("FROM THE ORDER BEFORE", 24));
  EXPECT_EQ(value(4), pad("MADISON", 16));
  EXPECT_EQ(reached, 4);
  // Updating a record keeps the record's own value.
  h.st().field_value(3) = pad("STORED", 24);
  reached = 2;
  ASSERT_TRUE(check_lookup_at_entry(h.host(), 2, "10106", EntryWalk{reached, false}));
  EXPECT_EQ(value(3), pad("STORED", 24));
}

TEST_F(LookupAtEntry, WithTheLookupFileGoneAFoundKeyIsAcceptedAndNothingCopied) {
  fs::remove(h.b() / "CUST.DAT");
  EXPECT_TRUE(check("10106"));
  EXPECT_EQ(value(3), std::string(24, ' '));
  EXPECT_FALSE(fs::exists(h.b() / "CUST.DAT")) << "the missing file is not created";
  EXPECT_EQ(reached, 2);
}

TEST_F(LookupAtEntry, TheFieldCheckRefusesAKeyNotFound) {
  CheckInput in;
  in.row = 4;
  in.column = 14;
  in.lookup = [this](Host& host, int f, std::string_view key) {
    return check_lookup_at_entry(host, f, key, EntryWalk{reached, true});
  };
  CheckResult r = check_field(h.host(), 2, "99999", in);
  EXPECT_EQ(r.redo, 2);
  EXPECT_EQ(h.t.screen().at(4, 14).colour.fg, 31) << "the refused value blinks";
  r = check_field(h.host(), 2, "10106", in);
  EXPECT_EQ(r.redo, 0);
  EXPECT_EQ(r.buffer, "10106");
  // A field whose lookup could not be loaded checks nothing.
  h.st().stmt_desc(3, 2, 2) = lookup_state::kNone;
  EXPECT_EQ(check_field(h.host(), 2, "99999", in).redo, 0);
}

}  // namespace
}  // namespace zel
