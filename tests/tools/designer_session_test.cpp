// The utilities as a person uses them, through the zel binary on a copy of
// the demo home: a view painted and set up from the top menu opens at once
// for data entry and takes records; ZELHUB opens it again by name later;
// bad answers get their numbered message and the question again; an
// access name gets a password and browse rights, and logs in with it.

#include <gtest/gtest.h>

#include <sstream>

#include "monkey/view_check.h"
#include "zel_session.h"

namespace zel {
namespace {

// From the top menu of DEMO to the designer, the name BOOKS and its description.
const std::string kToDesigner = "DEMO{ENTER}71BOOKS{ENTER}MY BOOKS{ENTER}";

// The painting of BOOKS: title (the key), author, year, price, genre.
const std::string kPaint =
    "TITLE:  ____________________{ENTER}"
    "AUTHOR: ____________________{ENTER}"
    "YEAR:   ____{ENTER}"
    "PRICE:  ________{ENTER}"
    "GENRE:  _______{F2}";

// The settings: mask, length, indexed, statement for each field. The author
// is indexed, the year a whole number, the price a number with decimals,
// the genre letters from a value list.
const std::string kSettings =
    "{ENTER}{ENTER}{ENTER}{ENTER}"
    "{ENTER}{ENTER}Y{ENTER}"
    "6{ENTER}{ENTER}{ENTER}{ENTER}"
    "5{ENTER}{ENTER}{ENTER}{ENTER}"
    "2{ENTER}{ENTER}{ENTER}fiction/poetry/history{ENTER}";

// Five books typed in the add mode (the year fills its field and moves on).
const std::string kFiveBooks =
    "ADUNE{ENTER}HERBERT{ENTER}19659.50{ENTER}FICTION"
    "EMMA{ENTER}AUSTEN{ENTER}18154.25{ENTER}FICTION"
    "ODES{ENTER}KEATS{ENTER}181912{ENTER}POETRY{ENTER}"
    "SPQR{ENTER}BEARD{ENTER}201515.99{ENTER}HISTORY"
    "IVANHOE{ENTER}SCOTT{ENTER}18193{ENTER}FICTION"
    "{F1}";

constexpr std::size_t kBookLen = 59;  // 20 + 20 + 4 + 8 + 7

std::vector<int> control_header(const std::string& ctl) {
  std::stringstream head(ctl.substr(0, ctl.find("\r\n")));
  std::vector<int> out;
  for (int v; head >> v;) out.push_back(v);
  return out;
}

class Tools : public Session {
 protected:
  std::string home_file(const std::string& name) const {
    std::ifstream in(home() / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(Tools, APaintedViewOpensForDataEntryAndZelhubOpensItAgain) {
  const std::string keys = kToDesigner + kPaint + kSettings + "{SNAP}Y{SNAP} " + kFiveBooks +
                           "{SNAP}E{SNAP} E8";
  ASSERT_EQ(run(keys), 0) << read("stderr");
  std::vector<std::string> s = screens();
  ASSERT_GE(s.size(), 4u);
  EXPECT_TRUE(shows(s[0], "WRITE VIEW BOOKS WITH 5 FIELDS AND LABELS (Y/N) =>")) << s[0];
  EXPECT_TRUE(shows(s[1], "04-NOTE: B:BOOKS IS EMPTY")) << s[1];
  EXPECT_TRUE(shows(s[2], "ADD RECORDS")) << s[2];
  EXPECT_TRUE(shows(s[3], "B:BOOKS CONTAINS  5  RECORDS")) << s[3];

  const std::string dat = home_file("B/BOOKS.DAT");
  ASSERT_EQ(dat.size(), 5 * kBookLen);
  EXPECT_EQ(dat.substr(0, kBookLen), std::string("DUNE                HERBERT             19659.50    FICTION"));
  EXPECT_EQ(dat.substr(2 * kBookLen + 52, 7), "POETRY ");
  EXPECT_EQ(control_header(home_file("B/BOOKS.CTL")), (std::vector<int>{20, 5, 1, 40, 6, 5}));
  // The index entries hold the title and the indexed author: 2 + 40 bytes.
  const std::string ind = home_file("B/BOOKS.IND");
  EXPECT_NE(ind.find("DUNE                HERBERT             "), std::string::npos);

  // A later run opens BOOKS by its name through ZELHUB's prompt and adds a book.
  ASSERT_EQ(run("DEMO{ENTER}1BOOKS{ENTER}1{SNAP}AMIDDLEMARCH{ENTER}ELIOT{ENTER}18717.50{ENTER}FICTION{F1}E 58"), 0)
      << read("stderr");
  EXPECT_TRUE(shows(screens()[0], "GENRE:  _______")) << screens()[0];
  ASSERT_EQ(home_file("B/BOOKS.DAT").size(), 6 * kBookLen);
  EXPECT_EQ(control_header(home_file("B/BOOKS.CTL"))[4], 7);
}

TEST_F(Tools, AFieldAddedToBooksKeepsEveryBook) {
  ASSERT_EQ(run(kToDesigner + kPaint + kSettings + "Y " + kFiveBooks + "E E8"), 0) << read("stderr");
  const std::string before = home_file("B/BOOKS.DAT");
  ASSERT_EQ(before.size(), 5 * kBookLen);
  // NOTES painted on the row under the genre; every field's settings taken
  // as they were; the rewrite confirmed; the view opens with its books.
  const std::string change = "DEMO{ENTER}74BOOKS{ENTER}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}NOTES:  ____________{F2}" +
                             std::string(24, '.') + "{SNAP}Y{SNAP} 3{SNAP}";
  std::string keys;
  for (char c : change) keys += c == '.' ? std::string("{ENTER}") : std::string(1, c);
  const int status = run(keys + "{F1}E E8");
  std::vector<std::string> s = screens();
  ASSERT_EQ(status, 0) << read("stderr") << (s.empty() ? "" : s.back());
  ASSERT_GE(s.size(), 3u);
  EXPECT_TRUE(shows(s[0], "REWRITE 5 RECORDS INTO THE NEW LAYOUT (Y/N) =>")) << s[0];
  EXPECT_TRUE(shows(s[0], "NOTES:                    NEW, BLANK IN EVERY RECORD (12)")) << s[0];
  EXPECT_TRUE(shows(s[2], "NOTES:  ____________")) << s[2];
  const std::string after = home_file("B/BOOKS.DAT");
  ASSERT_EQ(after.size(), 5 * (kBookLen + 12));
  for (std::size_t i = 0; i < 5; ++i)
    EXPECT_EQ(after.substr(i * (kBookLen + 12), kBookLen + 12), before.substr(i * kBookLen, kBookLen) + std::string(12, ' '));
  EXPECT_EQ(control_header(home_file("B/BOOKS.CTL")), (std::vector<int>{20, 5, 1, 40, 6, 5}));
}

TEST_F(Tools, AnAlternateScreenIsBoundToItsMasterAndOpensByItsName) {
  // CUST's screen cleared row by row, then CITY (an indexed field of CUST
  // other than its key: an index of its own), the key and the name.
  std::string keys = "DEMO{ENTER}75CUST{ENTER}TOWNS{ENTER}{ENTER}{F5}";
  for (int r = 4; r <= 13; ++r) keys += "{DOWN}{F5}";
  for (int r = 4; r <= 13; ++r) keys += "{UP}";
  keys += "  CITY: ____{ENTER}{ENTER}CUSTOMER NO.: __{ENTER}{ENTER}NAME: _{F2}{SNAP}Y{SNAP} 88";
  ASSERT_EQ(run(keys), 0) << read("stderr") << (screens().empty() ? "" : screens().back());
  std::vector<std::string> s = screens();
  ASSERT_GE(s.size(), 2u);
  EXPECT_TRUE(shows(s[0], "WRITE ALTERNATE TOWNS OF CUST (Y/N) =>")) << s[0];
  EXPECT_TRUE(shows(s[0], "CITY:         ________________")) << s[0];
  EXPECT_TRUE(shows(s[1], "273-NOTE: B:TOWNS IS WRITTEN, AN ALTERNATE OF B:CUST")) << s[1];
  EXPECT_NE(home_file("C/SCREEN.ADM").find("B:CUST    B:TOWNS   DEMOALCITY"), std::string::npos);
  EXPECT_TRUE(alternate_index_problems(home(), "CUST", "TOWNS").empty())
      << alternate_index_problems(home(), "CUST", "TOWNS").front();

  // ZELHUB opens it by its name: the customers in the order of their city.
  ASSERT_EQ(run("DEMO{ENTER}1TOWNS{ENTER}1{SNAP}N{SNAP}E 58"), 0) << read("stderr");
  s = screens();
  ASSERT_GE(s.size(), 2u);
  EXPECT_TRUE(shows(s[0], "CUSTOMER NO.: _____")) << s[0];
  EXPECT_TRUE(shows(s[1], "CITY:         AUSTIN")) << s[1];

  // A screen without the master's key is refused by the binding.
  std::string bad = "DEMO{ENTER}75CUST{ENTER}CUSTBAD{ENTER}{ENTER}{F5}";
  for (int r = 4; r <= 13; ++r) bad += "{DOWN}{F5}";
  for (int r = 4; r <= 13; ++r) bad += "{UP}";
  ASSERT_EQ(run(bad + "  CITY: ____{F2}{SNAP}"), 3);
  EXPECT_TRUE(shows(screens()[0], "08-KEY FIELD CUSTOMER NO.")) << screens()[0];
  EXPECT_FALSE(std::filesystem::exists(home() / "B" / "CUSTBAD.SCR"));
}

TEST_F(Tools, BadAnswersGetTheirNumberedMessageAndTheQuestionAgain) {
  struct Case {
    const char* what;
    std::string keys;    // up to the bad answer and its message
    const char* message;
    const char* again;   // the question asked again after a key
  };
  const std::string designer = "DEMO{ENTER}71";
  const std::string painted = kToDesigner + kPaint;
  const Case cases[] = {
      {"a name with a dot", designer + "A.B{ENTER}", "203-A VIEW NAME HOLDS NO \".\"", "NEW VIEW NAME =>"},
      {"a name with a blank", designer + "A B{ENTER}", "204-A VIEW NAME HOLDS NO BLANKS", "NEW VIEW NAME =>"},
      {"a name in use", designer + "CUST{ENTER}", "206-THE NAME CUST IS IN USE", "NEW VIEW NAME =>"},
      {"a mask number outside the list", painted + "12", "220-TYPE A NUMBER FROM 1 TO 10", "EDIT MASK (1-10) =>"},
      {"a length into the frame", painted + "{ENTER}77", "211-FIELD 1 PASSES COLUMN 79", "LENGTH (1-78) =>"},
      {"a key that is not indexed", painted + "{ENTER}{ENTER}N", "221-FIELD 1 IS THE KEY", "INDEXED (THE KEY FIELD) (Y/N) =>"},
      {"a statement that does not compile", painted + "{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}Y{ENTER}6{ENTER}{ENTER}{ENTER}COMPUTE #3+{ENTER}",
       "15-WRONG OPERATOR/GROUPINGS", "VALUE LIST OR STATEMENT"},
      {"a value list that does not fit the mask", painted + "{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}Y{ENTER}6{ENTER}{ENTER}{ENTER}19X5{ENTER}",
       "96-EDIT SPECS. OF FIELD 3 ", "VALUE LIST OR STATEMENT"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(run(c.keys + "{SNAP} {SNAP}"), 3) << c.what << read("stderr");
    const std::vector<std::string> s = screens();
    ASSERT_GE(s.size(), 2u) << c.what;
    EXPECT_TRUE(shows(s[0], c.message)) << c.what << "\n" << s[0];
    EXPECT_TRUE(shows(s[1], c.again)) << c.what << "\n" << s[1];
  }
  // Nothing of a view was written by any of them.
  EXPECT_FALSE(std::filesystem::exists(home() / "B" / "BOOKS.SCR"));
}

TEST_F(Tools, AnAccessNameWithAPasswordBrowsesButDoesNotAdd) {
  // DEMO adds READ with a password and gives it CUST to browse.
  const std::string admin = "DEMO{ENTER}72" "1READNsecret1{ENTER}secret1{ENTER}" "3READcust{ENTER}BR" "{F3}88";
  ASSERT_EQ(run(admin), 0) << read("stderr");
  const std::string access = home_file("C/ACCESS.ADM");
  EXPECT_EQ(access.find("secret1"), std::string::npos);
  EXPECT_EQ(access.find("SECRET1"), std::string::npos);
  EXPECT_NE(access.find("\"READ\",\"\",\"$y$"), std::string::npos) << access;
  EXPECT_EQ(home_file("C/SCREEN.ADM").find("secret1"), std::string::npos);
  EXPECT_NE(home_file("C/SCREEN.ADM").find("B:CUST    B:CUST    READBRCUSTOMER NO."), std::string::npos);
  const std::string cust = home_file("B/CUST.DAT");

  // A wrong password is refused and asked again; the right one opens the
  // top menu; CUST then browses and refuses to add.
  ASSERT_EQ(run("READ{ENTER}Secret1{ENTER}{SNAP} {SNAP}secret1{ENTER}{SNAP}1cust{ENTER}1A{SNAP}E 58"), 0) << read("stderr");
  std::vector<std::string> s = screens();
  ASSERT_EQ(s.size(), 5u);
  EXPECT_TRUE(shows(s[0], "241-WRONG PASSWORD")) << s[0];
  EXPECT_TRUE(shows(s[1], "ENTER PASSWORD =>____________________")) << s[1];
  EXPECT_TRUE(shows(s[2], "ACCESS NAME: READ")) << s[2];
  EXPECT_TRUE(shows(s[3], "BROWSE ONLY")) << s[3];
  EXPECT_EQ(home_file("B/CUST.DAT"), cust);

  // Three wrong passwords end zel.
  EXPECT_EQ(run("READ{ENTER}a{ENTER} b{ENTER} c{ENTER}{SNAP} "), 1);
  EXPECT_TRUE(shows(screens()[0], "242-THREE WRONG PASSWORDS, ZEL ENDS"));

  // Managing access names needs the administrator's mark.
  run("READ{ENTER}secret1{ENTER}72{SNAP} 88");
  EXPECT_TRUE(shows(screens()[0], "243-ONLY AN ADMINISTRATOR MANAGES ACCESS NAMES")) << screens()[0];
  EXPECT_TRUE(shows(screens().back(), "OPTION =>")) << screens().back();
}

}  // namespace
}  // namespace zel
