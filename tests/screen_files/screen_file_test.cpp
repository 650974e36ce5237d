/*
 * Checks how the files that describe a view turn into state: administration records are split and
 * joined, file names built, screen files counted and loaded, wildcard ranges normalised and master
 * positions assigned. The screen file tests write a file into the home of a TestHost, set the
 * view's names and call count_screen_fields before read_screen_fields, because the reader loads as
 * many fields as field_count says. Results land in the field arrays of CommonState, which are
 * indexed from 1.
 */
#include "shared/views/screen_file.h"

#include <gtest/gtest.h>

#include "shared/views/adm_record.h"
#include "shared/views/view_lookup.h"
#include "view_files_fixture.h"

namespace zel {
namespace {

TEST(AdmRecord, TiesTheSevenFieldsAndJoinsThemBack) {
  // A key length of 300 needs both of its bytes: it is stored low byte first as 44 and 1, and 44 +
  // 1 * 256 = 300. A reader that takes one byte or swaps them fails here.
  const std::string bytes = adm("A:STOCK", "A:STKALT", "JO", "UP", "PART NO:", 300, "Stock by part");
  AdmRecord r = tie_adm_record(bytes);
  EXPECT_EQ(r.data_view, "A:STOCK   ");
  EXPECT_EQ(r.screen_view, "A:STKALT  ");
  EXPECT_EQ(r.access, "JO  ");
  EXPECT_EQ(r.kind, "UP");
  EXPECT_EQ(r.key_name, "PART NO:    ");
  EXPECT_EQ(adm_key_length(r), 300);
  EXPECT_EQ(r.description, "Stock by part" + std::string(27, ' '));
  EXPECT_EQ(untie_adm_record(r), bytes);
  EXPECT_FALSE(adm_is_master(r));
  EXPECT_TRUE(adm_for_access(r, "JO"));
  // The access name is compared over its padded width of 4, so "JOE" must not match a record that
  // holds "JO  ".
  EXPECT_FALSE(adm_for_access(r, "JOE"));

  // A record never written reads as zero bytes and ends the table; one of
  // blanks does not.
  EXPECT_TRUE(adm_table_end(std::string(80, '\0')));
  EXPECT_TRUE(adm_table_end(""));
  EXPECT_FALSE(adm_table_end(std::string(80, ' ')));
  // The record ends before its second part, and the bytes it lacks are taken as zero bytes, not as
  // blanks.
  EXPECT_EQ(tie_adm_record("A:X").screen_view, std::string(10, '\0'));
}

// The stored letter Z is replaced in both names: by the data drive if one is set, else by the
// drive letter of scr_name. A blank and an empty data drive both count as not set.
TEST(AdmRecord, DrivesComeFromTheDataDriveOrTheScreenFile) {
  struct Case {
    const char* data_drive;
    const char* scr_name;
    const char* data_view;
    const char* screen_view;
  } cases[] = {
      {"B", "C:STOCK.SCR", "B:STOCK   ", "B:STKALT  "},
      {" ", "C:STOCK.SCR", "C:STOCK   ", "C:STKALT  "},
      {"", "A:STOCK.SCR", "A:STOCK   ", "A:STKALT  "},
  };
  for (const Case& c : cases) {
    TestHost t;
    t.state().data_drive = c.data_drive;
    t.state().scr_name = c.scr_name;
    AdmRecord r = tie_adm_record(adm("Z:STOCK", "Z:STKALT", "JO", "AL"));
    set_adm_drives(t.state(), r);
    EXPECT_EQ(r.data_view, c.data_view) << c.data_drive;
    EXPECT_EQ(r.screen_view, c.screen_view) << c.data_drive;
  }
}

TEST(ViewNames, NamesAndPlacesOfAViewsFiles) {
  TestHost t;
  CommonState& st = t.state();
  set_view_names(st, view_drive(st, 'A'), "STOCK");
  EXPECT_EQ(st.dat_name, "A:STOCK.DAT");
  EXPECT_EQ(st.ind_name, "A:STOCK.IND");
  EXPECT_EQ(st.scr_name, "A:STOCK.SCR");
  EXPECT_EQ(st.ctl_name, "A:STOCK.CTL");
  // With a data drive set, view_drive returns it instead of the 'A' passed in. set_data_names then
  // drops the trailing blanks and leaves scr_name alone, so data and screen files can lie on
  // different drives.
  st.data_drive = "B";
  set_data_names(st, std::string(1, view_drive(st, 'A')) + ":GOODS    ");
  EXPECT_EQ(st.dat_name, "B:GOODS.DAT");
  EXPECT_EQ(st.ctl_name, "B:GOODS.CTL");
  EXPECT_EQ(st.scr_name, "A:STOCK.SCR");

  st.data_dir = "DB";
  // The directory text goes between the drive and the name just as it stands, with no separator:
  // "B:" + "DB" + "GOODS.DAT".
  EXPECT_EQ(name_in_data_dir(st, "B:GOODS.DAT"), "B:DBGOODS.DAT");
  EXPECT_EQ(without_extension("B:GOODS.DAT"), "B:GOODS");
  EXPECT_EQ(name_to_blank("B:GOODS   "), "B:GOODS");
  EXPECT_EQ(name_to_blank(" :GOODS   "), "");

  for (const char* good : {"S", "STOCK", "ABCDEFGH"}) EXPECT_TRUE(valid_view_name(good)) << good;
  // A name has 1 to 8 characters; the nine letters, the dot, both slashes and the colon are
  // refused.
  for (const char* bad : {"", "ABCDEFGHI", "ST.CK", "A/B", "A\\B", "C:X"}) EXPECT_FALSE(valid_view_name(bad)) << bad;
}

// A home with a screen file on drive C and the view's names set.
struct ScreenHome {
  // The file written and the names set must agree on drive and name, or the readers would not find
  // the file.
  explicit ScreenHome(const std::string& text, const std::string& keys = "") : t(keys) {
    write_file(t, 'C', "STOCK.SCR", text);
    set_view_names(t.state(), 'C', "STOCK");
  }
  TestHost t;
};

TEST(ScreenFile, ReadsEveryItemOfAFieldWrittenByAnotherWriter) {
  FieldLines title = field(2, 30, 0, "STOCK LIST");
  FieldLines part = field(4, 3, 6, "PART NO:");
  // Every number different, so that each is seen to land in its attribute.
  part.numbers = {4, 3, 6, 11, 2, 2, 14, 1, 1, 1, 1, 0, 0, 0, 1, 2};
  part.mask = "%N";
  part.stmt = "A00001-Z99999";
  // The leading blanks and the comma belong to the label: inside the double quotes a comma does
  // not end the item.
  FieldLines name = field(5, 3, 20, "  NAME, FIRST:");
  name.file = "B:PARTS.DAT";
  FieldLines bare = field(6, 3, 4, "");
  ScreenHome h(screen_text({title, part, name, bare}));
  CommonState& st = h.t.state();

  count_screen_fields(h.t.host());
  EXPECT_EQ(st.field_count, 4);
  EXPECT_EQ(st.view_total, 34);  // 20 + "  NAME, FIRST:"
  EXPECT_FALSE(read_screen_fields(h.t.host()));

  // The file holds sixteen numbers but there are seventeen attributes. Attribute 4 is the length
  // of the label, 8 for "PART NO:", so the fourth number of the file (11) lands in attribute 5 and
  // the later ones move up by one as well. Entry 0 is a filler that lets the index equal the
  // attribute number.
  const int want[18] = {0, 4, 3, 6, 8, 11, 2, 2, 14, 1, 1, 1, 1, 0, 0, 0, 1, 2};
  for (int k = 1; k <= 17; ++k) EXPECT_EQ(st.field_attr(k, 2), want[k]) << "attribute " << k;
  EXPECT_EQ(st.field_label(1), "STOCK LIST");
  EXPECT_EQ(st.field_attr(3, 1), 0);
  EXPECT_EQ(st.field_label(2), "PART NO:");
  EXPECT_EQ(st.field_mask(2), "%N");
  EXPECT_EQ(st.field_stmt(2), "A00001-Z99999");
  EXPECT_EQ(st.field_label(3), "  NAME, FIRST:");
  EXPECT_EQ(st.field_attr(4, 3), 14);
  EXPECT_EQ(st.field_file(3), "B:PARTS.DAT");
  EXPECT_EQ(st.field_label(4), "");
  EXPECT_EQ(st.field_attr(4, 4), 0);  // the input area starts at the field's column
  EXPECT_FALSE(h.t.host().files().is_open(2));
}

// With state_code 9 the reader must leave slot 2 alone, since the log is open there, and work on
// slot 4. The "KEEP" texts show that the second line of a field is passed over and not stored.
TEST(ScreenFile, ZelorderReadsOnSlotFourAndKeepsOnlyTheFirstLines) {
  FieldLines part = field(4, 3, 6, "PART NO:");
  part.stmt = "A**-B**";
  ScreenHome h(screen_text({part}));
  CommonState& st = h.t.state();
  FileSlots& files = h.t.host().files();
  ASSERT_EQ(files.open_output(2, "C:LOGFILE.LOG"), FileError::none);
  st.state_code = 9;
  st.field_mask(1) = "KEEP";
  st.field_stmt(1) = "KEEP";
  count_screen_fields(h.t.host());
  ASSERT_EQ(st.field_count, 1);
  EXPECT_FALSE(read_screen_fields(h.t.host()));
  EXPECT_EQ(st.field_label(1), "PART NO:");
  EXPECT_EQ(st.field_mask(1), "KEEP");
  EXPECT_EQ(st.field_stmt(1), "KEEP");
  EXPECT_TRUE(files.is_open(2));  // the log stays where it is
  EXPECT_FALSE(files.is_open(4));
}

TEST(ScreenFile, CountsFieldsOfShortEmptyOverlongAndDamagedFiles) {
  // The total is the widest field, length plus label: 5 + 2 = 7 for "A:", 8 + 3 = 11 for "BB:".
  // Cutting 12 characters off the end removes the ten of the last text line and the line end
  // before it, so a field whose first line is whole but whose texts are gone does not count.
  const std::string two = screen_text({field(3, 2, 5, "A:"), field(4, 2, 8, "BB:")});
  struct Case {
    const char* what;
    std::string text;
    int max_fields;
    int count;
    int total;
  } cases[] = {
      {"empty", "", 40, 0, 0},
      {"blank lines only", "\r\n\r\n", 40, 0, 0},
      {"labels only", screen_text({field(2, 2, 0, ""), field(3, 2, 0, "")}), 40, 2, 0},
      {"as many as allowed", two, 2, 2, 11},
      // Every field is still measured, the widest last.
      {"more than allowed", two + screen_text({field(5, 2, 20, "CCC:")}), 1, 0, 24},
      {"no line end at the end", two.substr(0, two.size() - 2), 40, 2, 11},
      {"ends inside the second field", two.substr(0, two.size() - 12), 40, 1, 7},
      {"a text where a number belongs", screen_text({field(3, 2, 5, "A:")}) + "4,X,8\r\n", 40, 1, 7},
      {"a negative length", screen_text({field(3, 2, 5, "A:"), field(4, 2, -8, "BB:")}), 40, 1, 7},
      {"a number beyond 16 bits", screen_text({field(3, 2, 5, "A:"), field(4, 2, 40000, "B")}), 40, 1, 7},
  };
  for (const Case& c : cases) {
    ScreenHome h(c.text);
    // The limit must be set before counting: a file with more fields than max_fields gives a count
    // of 0, while the total still covers them.
    h.t.state().max_fields = static_cast<std::int16_t>(c.max_fields);
    count_screen_fields(h.t.host());
    EXPECT_EQ(h.t.state().field_count, c.count) << c.what;
    EXPECT_EQ(h.t.state().view_total, c.total) << c.what;
  }
}

TEST(ScreenFile, AMissingFileIsANewName) {
  TestHost t("x");
  set_view_names(t.state(), 'C', "NOPE");
  count_screen_fields(t.host());
  // -1 tells a missing file from an empty one, which counts 0 fields.
  EXPECT_EQ(t.state().field_count, -1);
  const std::string message = "01-C:NOPE.SCR IS A NEW NAME IN THE SPECIFIED DRIVE" + std::string(10, ' ');
  EXPECT_EQ(t.row(22).substr(1, message.size()), message);
  EXPECT_NE(t.screen().as_text().find("PRESS ANY KEY TO PROCEED"), std::string::npos);
  EXPECT_TRUE(read_screen_fields(t.host()));
}

TEST(ScreenFile, ReadingPastTheEndOfAShortFileIsAnError) {
  ScreenHome h(screen_text({field(3, 2, 5, "A:"), field(4, 2, 8, "BB:")}));
  // The count is set by hand to one more than the file holds. The reader reports the error, yet
  // the fields before the end stay loaded.
  h.t.state().field_count = 3;
  EXPECT_TRUE(read_screen_fields(h.t.host()));
  EXPECT_EQ(h.t.state().field_label(2), "BB:");
}

// A range is two values of the field's length with "-" between them. For length 3, "A**-B**" gets
// blanks for the "*" of the low bound and the top character for those of the high bound, which
// gives the lowest and highest text that the wildcards admit.
TEST(WildcardRanges, LowBoundsGetBlanksAndHighBoundsTheTopCharacter) {
  const char top = '\xFE';
  struct Case {
    std::string stmt;
    int len;
    std::string want;
  } cases[] = {
      {"A**-B**", 3, std::string("A  -B") + top + top},
      {"ABC,D**-E**,F**", 3, std::string("ABC,D  -E") + top + top + ",F**"},
      {"A*-B*/C*-D*", 2, std::string("A -B") + top + "/C -D" + top},
      {"*-*", 1, std::string(" -") + top},
      {"A*-B", 2, "A -B"},   // the high bound does not fit: only the low bound changes
      {"A*-", 2, "A -"},
      {"A*", 2, "A*"},       // a last value alone is left as it is
      {"A**", 0, "A**"},     // a field without a length
      {"1*,2*,3*", 2, "1*,2*,3*"},
  };
  for (const Case& c : cases) {
    std::string s = c.stmt;
    normalise_wildcard_ranges(s, c.len, top);
    EXPECT_EQ(s, c.want) << c.stmt << " / " << c.len;
  }
}

TEST(WildcardRanges, OnlyValueListsAreNormalisedAndOnlyInTheNormalMode) {
  FieldLines list = field(3, 2, 3, "A:");
  list.stmt = "A**-B**";
  // At length 12, "COMPUTE #2*3" would pass for a low bound followed by "-", and its "*" would
  // turn into a blank. The statement must come through unchanged in both modes.
  FieldLines compute = field(4, 2, 12, "TOTAL:");
  compute.stmt = "COMPUTE #2*3-#4*5";  // the "-" falls where a range would have it
  const std::string text = screen_text({list, compute});
  for (int mode : {0, 2}) {
    ScreenHome h(text);
    CommonState& st = h.t.state();
    st.state_code = static_cast<std::int16_t>(mode);
    count_screen_fields(h.t.host());
    EXPECT_FALSE(read_screen_fields(h.t.host()));
    EXPECT_EQ(st.field_stmt(1), mode == 0 ? "A  -B\xFE\xFE" : "A**-B**");
    EXPECT_EQ(st.field_stmt(2), "COMPUTE #2*3-#4*5");
  }
}

TEST(MasterScreen, RecordAndIndexPositionsFollowTheFieldOrder) {
  TestHost t;
  CommonState& st = t.state();
  // len, stored record position, stored index position, stored write mark
  const int fields[][4] = {{0, 9, 3, 0}, {5, 7, 0, 0}, {3, 1, 0, 1}, {4, 2, 7, 0}, {2, 3, 1, 0}};
  st.field_count = 5;
  for (int f = 1; f <= 5; ++f) {
    st.field_attr(3, f) = static_cast<std::int16_t>(fields[f - 1][0]);
    st.field_attr(5, f) = static_cast<std::int16_t>(fields[f - 1][1]);
    st.field_attr(11, f) = static_cast<std::int16_t>(fields[f - 1][2]);
    st.field_attr(6, f) = static_cast<std::int16_t>(fields[f - 1][3]);
  }
  // Record positions add up the lengths: 1, 1 + 5 = 6, 6 + 3 = 9, 9 + 4 = 13, and 14 in total. The
  // index takes the first field with a length, although 0 was stored for it, and then those with a
  // stored position, in field order and not by the old numbers: 1, 6, 10, and 5 + 4 + 2 = 11 in
  // total. A write mark of 0 becomes 2 in a field with a length, and a 1 stays.
  ViewLengths lengths = set_master_positions(st);
  EXPECT_EQ(lengths.record, 14);
  EXPECT_EQ(lengths.index, 11);
  const int record_pos[] = {0, 1, 6, 9, 13};
  const int index_pos[] = {3, 1, 0, 6, 10};  // a label keeps what it had
  const int write_mark[] = {0, 2, 1, 2, 2};
  for (int f = 1; f <= 5; ++f) {
    EXPECT_EQ(st.field_attr(5, f), record_pos[f - 1]) << "field " << f;
    EXPECT_EQ(st.field_attr(11, f), index_pos[f - 1]) << "field " << f;
    EXPECT_EQ(st.field_attr(6, f), write_mark[f - 1]) << "field " << f;
  }
}

}  // namespace
}  // namespace zel
