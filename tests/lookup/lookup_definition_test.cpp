// Reading LOOKUP statements: the definition slots, the file resolved
// through the administration file, and messages 18 and 19 for every kind
// of fault in a statement.

#include "lookup_fixture.h"

namespace zel {
namespace {

const std::string k18 = "18-LOOKUP DEFINITION ERROR - SYNTAX OR MORE THAN 10  FILES";
const std::string kExample = "EXAMPLE:  LOOKUP  key field  IN-FILE  file name(Master) COPY field1, ...field5";

TEST(LookupDefinition, ASoundStatementFillsItsSlot) {
  LookupHome h;
  ASSERT_TRUE(h.read(2, "LOOKUP  CUSTOMER NO.  IN-FILE  A:CUST.DAT  COPY NAME , CITY"));
  CommonState& st = h.st();
  EXPECT_EQ(st.lookup_count, 1);
  EXPECT_EQ(st.lookup_file(1, 1), 2);
  EXPECT_EQ(st.lookup_file(1, 2), 7);  // the key length of SCREEN.ADM + 2
  EXPECT_EQ(st.lookup_file(1, 4), 2);
  EXPECT_EQ(st.lookup_name(1, 1), "CUSTOMER NO.");
  EXPECT_EQ(st.lookup_name(1, 2), "B:CUST    ");  // data_drive B replaces the drive; the extension goes
  EXPECT_EQ(st.lookup_name(1, 3), "NAME");
  EXPECT_EQ(st.lookup_name(1, 4), "CITY");
  EXPECT_EQ(st.lookup_map(1, 1, 1), 3);
  EXPECT_EQ(st.lookup_map(1, 1, 2), 24);
  EXPECT_EQ(st.lookup_map(2, 1, 1), 4);
  EXPECT_EQ(st.lookup_map(2, 1, 2), 16);

  // Reading the same field again keeps its slot; another field gets the next.
  ASSERT_TRUE(h.read(2, "LOOKUP CUSTOMER NO. IN FILE CUST"));
  EXPECT_EQ(st.lookup_count, 1);
  EXPECT_EQ(st.lookup_file(1, 4), 0);
  ASSERT_TRUE(h.read(1, "LOOKUP ORDER NO. IN-FILE ORDERS"));
  EXPECT_EQ(st.lookup_count, 2);
  EXPECT_EQ(st.lookup_file(2, 2), 8);
  EXPECT_EQ(st.lookup_name(2, 2), "B:ORDERS  ");
}

TEST(LookupDefinition, WithoutADataDriveTheScreensDriveIsTaken) {
  LookupHome h;
  h.st().data_drive = " ";
  ASSERT_TRUE(h.read(2, "LOOKUP CUSTOMER NO. IN-FILE CUST.DAT COPY NAME"));
  EXPECT_EQ(h.st().lookup_name(1, 2), "B:CUST    ");
}

TEST(LookupDefinition, EverySyntaxFaultGetsMessage18AndItsExample) {
  for (const char* stmt : {
           "LOOKUP IN-FILE CUST",                       // no key field name
           "LOOKUP CUSTOMER NO. CUST",                  // no keyword
           "LOOKUP CUSTOMER NO. IN-FILE",               // the keyword without its blank
           "LOOKUP CUSTOMER NO. IN-FILE    ",           // no file
           "LOOKUP CUSTOMER NO. IN-FILE COPY NAME",     // no file before COPY
           "LOOKUP CUSTOMER NO. IN-FILE BB:CUST",       // ":" not second
           "LOOKUP CUSTOMER NO. IN-FILE B:.DAT",        // "." before position 4
           "LOOKUP CUSTOMER NO. IN-FILE B:CUSTOMERS1",  // more than 10 characters
           "LOOKUP CUSTOMER NO. IN-FILE B:../CUST",     // not a view name
           "LOOKUP CUSTOMER NO. IN-FILE CUST COPY NAME,,CITY",  // an empty copy name
           "LOOKUP CUSTOMER NO. IN-FILE CUST COPY ",           // no copy name
       }) {
    LookupHome h;
    EXPECT_FALSE(h.read(2, stmt, "{SNAP} ")) << stmt;
    ASSERT_EQ(h.snaps.size(), 1u) << stmt;
    EXPECT_TRUE(shows(h.snaps[0], k18)) << stmt << "\n" << h.snaps[0];
    EXPECT_TRUE(shows(h.snaps[0], "IN FIELD CUSTOMER:")) << stmt;
    EXPECT_EQ(h.row(h.st().msg_row + 2).substr(1), kExample) << stmt;  // after the key
    EXPECT_EQ(h.st().lookup_count, 0) << stmt;
  }
}

TEST(LookupDefinition, MoreDefinitionsThanTheLimitGetMessage18) {
  LookupHome h;
  h.st().max_lookup_files = 1;
  ASSERT_TRUE(h.read(2, "LOOKUP CUSTOMER NO. IN-FILE CUST"));
  EXPECT_FALSE(h.read(1, "LOOKUP ORDER NO. IN-FILE ORDERS", "{SNAP} "));
  EXPECT_TRUE(shows(h.snaps.at(0), "18-LOOKUP DEFINITION ERROR - SYNTAX OR MORE THAN 1  FILES"));
}

TEST(LookupDefinition, CopyNamesBeyondHalfTheLimitAreIgnored) {
  LookupHome h;
  h.st().max_lookup_files = 4;  // two copy names
  ASSERT_TRUE(h.read(2, "LOOKUP CUSTOMER NO. IN-FILE CUST COPY NAME,CITY,NOSUCH"));
  EXPECT_EQ(h.st().lookup_file(1, 4), 2);
}

TEST(LookupDefinition, ACopyNameOfNoFieldGetsMessage19ThenMessage18) {
  LookupHome h;
  EXPECT_FALSE(h.read(2, "LOOKUP CUSTOMER NO. IN-FILE CUST COPY NAME, PHONE", "{SNAP} {SNAP} "));
  ASSERT_EQ(h.snaps.size(), 2u);
  EXPECT_TRUE(shows(h.snaps[0], "19- PHONE IS NOT FOUND")) << h.snaps[0];
  EXPECT_TRUE(shows(h.snaps[1], k18)) << h.snaps[1];
}

// A key field name or file that the administration file does not hold, a
// file without records and one missing from its drive: message 19.
TEST(LookupDefinition, AFileThatCannotBeResolvedGetsMessage19) {
  struct Case {
    const char* stmt;
    const char* remove;  // a file of drive B taken away first
    const char* empty;   // a control file emptied first
    const char* message;
  };
  for (const Case c : {
           Case{"LOOKUP CUSTOMER NUMBER IN-FILE CUST", nullptr, nullptr,
                "19-EITHER CUSTOMER NUM OR B:CUST IS NOT FOUND (LOOKUP SPECS.)"},
           Case{"LOOKUP CUSTOMER NO. IN-FILE NOSUCH", nullptr, nullptr,
                "19-EITHER CUSTOMER NO. OR B:NOSUCH IS NOT FOUND (LOOKUP SPECS.)"},
           Case{"LOOKUP CUSTOMER NO. IN-FILE CUST", "CUST.CTL", nullptr,
                "19-EITHER CUSTOMER NO. OR B:CUST IS NOT FOUND (LOOKUP SPECS.)"},
           Case{"LOOKUP CUSTOMER NO. IN-FILE CUST", nullptr, "CUST.CTL",
                "19-EITHER CUSTOMER NO. OR B:CUST IS NOT FOUND (LOOKUP SPECS.)"},
       }) {
    LookupHome h;
    if (c.remove) fs::remove(h.b() / c.remove);
    if (c.empty) std::ofstream(h.b() / c.empty, std::ios::binary | std::ios::trunc) << " 5  0  0  40  1  0 \r\n";
    EXPECT_FALSE(h.read(2, c.stmt, "{SNAP} ")) << c.stmt;
    ASSERT_EQ(h.snaps.size(), 1u) << c.stmt;
    EXPECT_TRUE(shows(h.snaps[0], c.message)) << c.stmt << "\n" << h.snaps[0];
    EXPECT_TRUE(shows(h.snaps[0], "IN FIELD CUSTOMER:"));
  }
}

TEST(LookupDefinition, TheFileIsFoundUnderAnyAccessNameAndAnAlternateIsMarked) {
  LookupHome h;
  h.adm({LookupHome::record("B:CUST", "B:CUSTALT", "OTHR", 5)});
  // The alternate's control file is its own .CTS.
  EXPECT_FALSE(h.read(2, "LOOKUP CUSTOMER NO. IN-FILE CUST", "{SNAP} "));
  EXPECT_TRUE(shows(h.snaps.at(0), "19-EITHER CUSTOMER NO. OR B:CUST IS NOT FOUND"));
  fs::copy_file(h.b() / "CUST.CTL", h.b() / "CUSTALT.CTS");
  ASSERT_TRUE(h.read(2, "LOOKUP CUSTOMER NO. IN-FILE CUST"));
  EXPECT_EQ(h.st().lookup_file(1, 1), -2);
  EXPECT_EQ(h.st().lookup_name(1, 2), "B:CUSTALT ");

  // A master record ends the search even after an alternate.
  h.adm({LookupHome::record("B:CUST", "B:CUSTALT", "OTHR", 5), LookupHome::record("B:CUST", "B:CUST", "VIEW", 5)});
  h.st().lookup_count = 0;
  ASSERT_TRUE(h.read(2, "LOOKUP CUSTOMER NO. IN-FILE CUST"));
  EXPECT_EQ(h.st().lookup_file(1, 1), 2);
  EXPECT_EQ(h.st().lookup_name(1, 2), "B:CUST    ");
}

TEST(LookupDefinition, ASingleFileReportIgnoresTheStatement) {
  LookupHome h;
  h.st().run_options(1) = 1;
  EXPECT_TRUE(h.read(2, "LOOKUP NOTHING AT ALL"));
  EXPECT_EQ(h.st().lookup_count, 0);
}

}  // namespace
}  // namespace zel
