// The multi-record update and delete on the demo's ORDERS as a person
// uses them through the zel binary: a query, the values typed on the
// screen, the confirmation, the count; the deletion refused without a
// query and done with one. The view's files pass the consistency check
// after each run.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "monkey/view_check.h"
#include "zel_session.h"

namespace zel {
namespace {

constexpr std::size_t kOrderLen = 90;  // the status is byte 66, the customer name follows

class MultiRecordSession : public Session {
 protected:
  // The status (last character) of every order in the data file.
  std::string statuses() const {
    std::ifstream in(home() / "B" / "ORDERS.DAT", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string dat = s.str();
    std::string out;
    for (std::size_t at = 65; at < dat.size(); at += kOrderLen) out += dat[at];
    return out;
  }
  static long count(const std::string& s, char c) { return std::count(s.begin(), s.end(), c); }
  void expect_sound() { EXPECT_EQ(view_problems(home(), "ORDERS"), std::vector<std::string>{}); }
};

TEST_F(MultiRecordSession, OpenOrdersAreShippedThenTheCancelledOnesDeleted) {
  ASSERT_EQ(count(statuses(), 'O'), 13);
  ASSERT_EQ(count(statuses(), 'C'), 10);
  // Option 2 of the view's menu: the query, then the values (every field
  // bypassed but STATUS, which fills its area), the confirmation.
  std::string keys = "demo{ENTER}1orders{ENTER}2Q#9=O{ENTER}U{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}S{ENTER}{SNAP}Y{SNAP} 58";
  ASSERT_EQ(run(keys), 0) << read("stderr");
  std::vector<std::string> s = screens();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_TRUE(shows(s[0], "STATUS (O/S/C): S")) << s[0];
  EXPECT_TRUE(shows(s[0], "38-NOTE: MULTI_RECORD UPDATE  REQUESTED, ARE YOU SURE ? (Y/N)")) << s[0];
  EXPECT_TRUE(shows(s[1], " 13  RECORDS UPDATED, PRESS ANY KEY TO PROCEED")) << s[1];
  const std::string after = statuses();
  EXPECT_EQ(after.size(), 40u);
  EXPECT_EQ(count(after, 'O'), 0);
  EXPECT_EQ(count(after, 'S'), 30);
  expect_sound();

  // The deletion needs a query; with one it asks, then deletes.
  keys = "demo{ENTER}1orders{ENTER}2D{SNAP} Q#9=C{ENTER}D{SNAP}Y{SNAP} 58";
  ASSERT_EQ(run(keys), 0) << read("stderr");
  s = screens();
  ASSERT_EQ(s.size(), 4u);
  EXPECT_TRUE(shows(s[0], "38-NOTE: MULTI_RECORD DELETE  CANNOT BE DONE WITHOUT QUERY")) << s[0];
  EXPECT_TRUE(shows(s[1], "38-NOTE: MULTI_RECORD DELETE  REQUESTED, ARE YOU SURE ? (Y/N)")) << s[1];
  EXPECT_TRUE(shows(s[2], " 10  RECORDS DELETED")) << s[2];
  // The ids stay dense from 1: the first 30 records are the orders kept
  // (the file is not shortened).
  EXPECT_EQ(statuses().substr(0, 30), std::string(30, 'S'));
  expect_sound();
}

TEST_F(MultiRecordSession, DeletingEveryOrderLeavesAnEmptySoundFileSet) {
  ASSERT_EQ(run("demo{ENTER}1orders{ENTER}2Q#1>0{ENTER}DY{SNAP} 58"), 0) << read("stderr");
  const std::vector<std::string> s = screens();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_TRUE(shows(s[0], " 40  RECORDS DELETED")) << s[0];
  // The control file: key length 6, no id, no group, next id 1, no record.
  std::ifstream in(home() / "B" / "ORDERS.CTL", std::ios::binary);
  std::vector<int> header(6, -1);
  for (int& v : header) in >> v;
  EXPECT_EQ(header[0], 6);
  EXPECT_EQ(header[1], 0);
  EXPECT_EQ(header[2], 0);
  EXPECT_EQ(header[4], 1);
  EXPECT_EQ(header[5], 0);
  // The view opens again, empty: its menu asks for records to be added.
  ASSERT_EQ(run("demo{ENTER}1orders{ENTER}{SNAP} 58"), 0) << read("stderr");
  EXPECT_TRUE(shows(screens()[0], "04-NOTE: B:ORDERS IS EMPTY")) << screens()[0];
}

}  // namespace
}  // namespace zel
