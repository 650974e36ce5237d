// Sessions a real user has with the demo home, checked screen by screen:
// customers added, found again on a later visit, updated and deleted;
// orders with their computed amount; and the browse-only access name,
// which changes nothing.

#include <gtest/gtest.h>

#include "view_check.h"
#include "zel_session.h"

namespace zel {
namespace {

// Leaves data entry (E), takes the record count's pause, ends the view's
// menu (5) and ends zel at the top menu (8).
const std::string kLeave = "E 58";

std::string file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class UserSession : public Session {
 protected:
  void expect_sound() {
    for (const char* view : {"CUST", "ORDERS"})
      EXPECT_EQ(view_problems(home(), view), std::vector<std::string>{}) << view;
  }
};

TEST_F(UserSession, CustomersAddedAreFoundOnTheNextVisitUpdatedAndDeleted) {
  // Three new customers; city and state carry over to the next record.
  const std::string add = "demo{ENTER}1cust{ENTER}1A"
                          "20001ADA KING{ENTER}1 ENGINE ST{ENTER}LONDON{ENTER}TX555-123-4567120.50{ENTER}03/04/2020A"
                          "{SNAP}"
                          "20002BOB BYRON{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}02/28/2021B"
                          "20003CY YOUNG{ENTER}9 OAK AVE{ENTER}DALLAS{ENTER}{ENTER}{ENTER}77.00{ENTER}12/31/2022C"
                          "{F1}E{SNAP} 5";
  // Back again: find, update the street of 20002, delete 20001 (its id is
  // taken by the highest, 20003), look for the deleted one and for 20003.
  const std::string visit = "1cust{ENTER}1F20002{SNAP}"
                            "U{ENTER}{ENTER}22 BAY RD{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}B{SNAP}"
                            "F20001{SNAP}DY{SNAP}F20001{ENTER}{SNAP}F20003{SNAP}" +
                            kLeave;
  ASSERT_EQ(run(add + visit), 0) << read("stderr");
  const std::vector<std::string> s = screens();
  ASSERT_EQ(s.size(), 9u);
  EXPECT_TRUE(shows(s[0], "CITY:         LONDON                          STATE: TX")) << s[0];
  EXPECT_TRUE(shows(s[0], "NAME:         ________________________")) << "the name does not carry over\n" << s[0];
  EXPECT_TRUE(shows(s[1], "B:CUST CONTAINS  33  RECORDS, PRESS ANY KEY TO PROCEED")) << s[1];

  for (const char* line : {"CUSTOMER NO.: 20002", "NAME:         BOB BYRON_______________",
                           "CITY:         LONDON__________                STATE: TX", "SINCE: 02/28/2021",
                           "RATING (A/B/C): B"})
    EXPECT_TRUE(shows(s[2], line)) << line << "\n" << s[2];
  EXPECT_TRUE(shows(s[3], "STREET:       22 BAY RD_______________")) << s[3];
  EXPECT_TRUE(shows(s[3], "NAME:         BOB BYRON_______________")) << s[3];
  EXPECT_TRUE(shows(s[4], "NAME:         ADA KING________________")) << s[4];
  EXPECT_TRUE(shows(s[4], "PHONE:        555-123-4567")) << s[4];
  EXPECT_TRUE(shows(s[5], "NAME:         ________________________")) << "the deleted record is gone\n" << s[5];
  EXPECT_TRUE(shows(s[6], "CUSTOMER NO.: 20001")) << "not found: the typed key stays on an empty form\n" << s[6];
  EXPECT_TRUE(shows(s[6], "NAME:         ________________________")) << s[6];
  for (const char* line : {"NAME:         CY YOUNG________________", "CITY:         DALLAS__________",
                           "BALANCE:      77.00_____", "RATING (A/B/C): C"})
    EXPECT_TRUE(shows(s[7], line)) << line << "\n" << s[7];
  EXPECT_TRUE(shows(s[8], "TOP MENU")) << s[8];

  EXPECT_EQ(file(home() / "B/CUST.CTL").substr(0, 22), " 5  32  1  40  33  32 ");
  expect_sound();
}

TEST_F(UserSession, AnOrdersAmountIsComputedOnAddingAndAgainOnUpdating) {
  const std::string add = "demo{ENTER}1orders{ENTER}1A"
                          "60000110106{SNAP}03/05/2026PAPER A4{ENTER}12{ENTER}47.37{ENTER}{SNAP}S{ENTER}{F1}" +
                          kLeave;
  ASSERT_EQ(run(add), 0) << read("stderr");
  std::vector<std::string> s = screens();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_TRUE(shows(s[0], "AMOUNT:       __________")) << s[0];
  EXPECT_TRUE(shows(s[1], "AMOUNT:       568.44")) << s[1];
  EXPECT_TRUE(shows(s[1], "STATUS (O/S/C): _")) << s[1];

  // A later visit: the quantity changes and the amount follows; then the
  // order is deleted and the file holds the demo's 40 orders again.
  const std::string visit = "demo{ENTER}1orders{ENTER}1F600001{SNAP}"
                            "U{ENTER}{ENTER}{ENTER}{ENTER}10{ENTER}{ENTER}{ENTER}{ENTER}{SNAP}"
                            "E 1F600001{SNAP}DYF600001{ENTER}{SNAP}" +
                            kLeave;
  ASSERT_EQ(run(visit), 0) << read("stderr");
  s = screens();
  ASSERT_EQ(s.size(), 5u);
  for (const char* line : {"ORDER NO.:    600001", "ITEM:         PAPER A4____________", "QUANTITY:     12___",
                           "AMOUNT:       568.44", "STATUS (O/S/C): S"})
    EXPECT_TRUE(shows(s[0], line)) << line << "\n" << s[0];
  EXPECT_TRUE(shows(s[1], "QUANTITY:     10___")) << s[1];
  EXPECT_TRUE(shows(s[1], "AMOUNT:       473.7")) << s[1];
  EXPECT_TRUE(shows(s[2], "AMOUNT:       473.7")) << "the new amount is stored\n" << s[2];
  EXPECT_TRUE(shows(s[3], "ITEM:         ____________________")) << "deleted\n" << s[3];
  // The split of the full group on adding stays: two groups of 20.
  EXPECT_EQ(file(home() / "B/ORDERS.CTL").substr(0, 22), " 6  40  2  40  41  40 ");
  expect_sound();
}

TEST_F(UserSession, TheBrowseOnlyUserFindsAndWalksButChangesNothing) {
  // Update and delete are ignored (the keys after them are menu choices
  // again); adding is refused; next walks on in key order.
  const std::string keys = "view{ENTER}1cust{ENTER}1{SNAP}F10106{SNAP}U{SNAP}DY{SNAP}N{SNAP}A{SNAP}" + kLeave;
  ASSERT_EQ(run(keys), 0) << read("stderr");
  const std::vector<std::string> s = screens();
  ASSERT_EQ(s.size(), 7u);
  EXPECT_TRUE(shows(s[0], "BROWSE ONLY")) << s[0];
  EXPECT_TRUE(shows(s[1], "CUSTOMER NO.: 10106")) << s[1];
  const std::string name = s[1].substr(s[1].find("NAME:"), 40);
  EXPECT_TRUE(shows(s[2], name)) << s[2];
  EXPECT_TRUE(shows(s[3], "CUSTOMER NO.: 10106")) << "no deletion question\n" << s[3];
  EXPECT_FALSE(shows(s[3], "DELETION REQUESTED")) << s[3];
  EXPECT_TRUE(shows(s[4], "CUSTOMER NO.: 10113")) << "the next customer in key order\n" << s[4];
  EXPECT_FALSE(shows(s[5], "PRESS  F1  KEY TO STOP")) << "no adding\n" << s[5];
  for (const char* name : {"B/CUST.DAT", "B/CUST.IND", "B/CUST.CTL"})
    EXPECT_EQ(file(home() / name), file(fs::path(ZEL_DEMO_DIR) / name)) << name;
}

}  // namespace
}  // namespace zel
