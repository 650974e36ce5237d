// Data entry on the demo home through the zel binary: an order added on the
// ORDERS view gets its amount computed and its date and status checked, is
// found again after leaving the view and coming back, and leaves the data,
// index, control and log files exactly as the operations must; the
// browse-only access name VIEW changes nothing.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "zel_session.h"

namespace zel {
namespace {

const std::string kCrLf = "\r\n";
constexpr std::size_t kOrderLen = 90;  // bytes of one ORDERS record
constexpr std::size_t kBlockBytes = 512;
constexpr std::size_t kEntryWidth = 8;  // a 2-byte id and the 6-character order number

// The order typed in below, as the data file must hold it.
const std::string kNewOrder = std::string("600001") + "10106" + "03/05/2026" + "PAPER A4            " + "12   " +
                              "47.37    " + "568.44    " + "S" + "PAUL MORGAN             ";

// Opens ORDERS for data entry under `access`.
std::string open_orders(const std::string& access) { return access + "{ENTER}1orders{ENTER}1"; }

// Adds the new order: a date that does not exist and a status outside
// O/S/C are refused and typed again; the amount is computed, not typed;
// the customer's name comes from CUST and is taken with Enter.
const std::string kAddOrder = "A600001"
                              "10106"
                              "02/30/2026{SNAP}03/05/2026"
                              "PAPER A4{ENTER}"
                              "12{ENTER}"
                              "47.37{ENTER}"
                              "X{SNAP}s"
                              "{ENTER}{F1}";

// The counters and the group table of a control file.
struct Control {
  std::vector<int> header;  // key length, last id, groups, capacity, next id, records
  struct Group {
    int first, count, next;
    std::string key;
  };
  std::vector<Group> groups;
};

Control parse_control(const std::string& text) {
  Control c;
  const auto eol = text.find(kCrLf);
  std::stringstream head(text.substr(0, eol));
  for (int v; head >> v;) c.header.push_back(v);
  const std::string table = text.substr(eol + 2);
  for (std::size_t at = 0; at + 24 <= table.size() && static_cast<int>(c.groups.size()) < c.header.at(2);
       at += 24) {
    if (table.compare(at, 2, kCrLf) == 0) at += 2;
    c.groups.push_back({std::stoi(table.substr(at, 5)), std::stoi(table.substr(at + 5, 5)),
                        std::stoi(table.substr(at + 10, 5)), table.substr(at + 15, 9)});
  }
  return c;
}

// The counted index entries along the chain from group 1: id and order number.
std::vector<std::pair<int, std::string>> chain_entries(const Control& c, const std::string& ind) {
  std::vector<std::pair<int, std::string>> out;
  for (int g = c.groups.empty() ? 0 : 1, steps = 0; g != 0 && steps < static_cast<int>(c.groups.size()); ++steps) {
    const Control::Group& grp = c.groups.at(static_cast<std::size_t>(g - 1));
    for (int i = 0; i < grp.count; ++i) {
      const std::size_t at = static_cast<std::size_t>(grp.first - 1) * kBlockBytes + static_cast<std::size_t>(i) * kEntryWidth;
      if (at + kEntryWidth > ind.size()) return out;
      const int id = static_cast<unsigned char>(ind[at]) | (static_cast<unsigned char>(ind[at + 1]) << 8);
      out.emplace_back(id, ind.substr(at + 2, kEntryWidth - 2));
    }
    g = grp.next;
  }
  return out;
}

std::string record(const std::string& dat, int id) {
  return dat.substr(static_cast<std::size_t>(id - 1) * kOrderLen, kOrderLen);
}

class OrdersEntry : public Session {
 protected:
  std::string demo(const std::string& name) const { return read_file(fs::path(ZEL_DEMO_DIR) / name); }
  std::string home_file(const std::string& name) const { return read_file(home() / name); }
  static std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(OrdersEntry, AnAddedOrderIsComputedCheckedStoredAndFoundAgainAfterComingBack) {
  // Add the order, end data entry, come back to the view and find it.
  const std::string keys = open_orders("demo") + kAddOrder + "E 1" + "F600001{SNAP}" + "E 58";
  ASSERT_EQ(run(keys), 0) << read("stderr");
  const std::vector<std::string> s = screens();
  ASSERT_EQ(s.size(), 4u);
  EXPECT_TRUE(shows(s[0], "ORDER DATE:   02/30/2026")) << "the day does not exist: the date is entered again\n" << s[0];
  EXPECT_TRUE(shows(s[0], "ITEM:         ____________________"));
  EXPECT_TRUE(shows(s[1], "AMOUNT:       568.44")) << s[1];
  EXPECT_TRUE(shows(s[1], "STATUS (O/S/C): X")) << "X is not one of O, S, C";
  for (const char* line : {"ORDER NO.:    600001", "CUSTOMER NO.: 10106", "ORDER DATE:   03/05/2026",
                           "ITEM:         PAPER A4____________", "QUANTITY:     12___", "UNIT PRICE:   47.37____",
                           "AMOUNT:       568.44____", "STATUS (O/S/C): S"})
    EXPECT_TRUE(shows(s[2], line)) << line << "\n" << s[2];

  // The data file: the demo's 40 orders unchanged, the new one as id 41.
  const std::string dat = home_file("B/ORDERS.DAT"), demo_dat = demo("B/ORDERS.DAT");
  ASSERT_EQ(demo_dat.size(), 40 * kOrderLen);
  ASSERT_EQ(dat.size(), 41 * kOrderLen);
  EXPECT_EQ(dat.substr(0, demo_dat.size()), demo_dat);
  EXPECT_EQ(record(dat, 41), kNewOrder);

  // The full group of 40 was split: 20 stay in group 1, the upper 20 and
  // the new order go into group 2 on the next block.
  std::string groups = "    1   20    2500158   " "    2   21    0600001   ";
  groups.resize(120, ' ');
  EXPECT_EQ(home_file("B/ORDERS.CTL"), " 6  41  2  40  42  41 " + kCrLf + groups + kCrLf);

  // The index in key order: the demo's entries, then the new one; every
  // entry's id holds the record of its order number.
  const std::vector<std::pair<int, std::string>> before =
      chain_entries(parse_control(demo("B/ORDERS.CTL")), demo("B/ORDERS.IND"));
  ASSERT_EQ(before.size(), 40u);
  std::vector<std::pair<int, std::string>> want = before;
  want.emplace_back(41, "600001");
  const std::vector<std::pair<int, std::string>> entries =
      chain_entries(parse_control(home_file("B/ORDERS.CTL")), home_file("B/ORDERS.IND"));
  EXPECT_EQ(entries, want);
  for (const auto& [id, key] : entries) EXPECT_EQ(record(dat, id).substr(0, 6), key) << id;
}

TEST_F(OrdersEntry, TheFilesAfterLeavingHoldWhatTheAdditionUpdateAndDeletionMustProduce) {
  // Add the order; change only the status of 500101 (not indexed); delete
  // 500104, id 2, so that the highest id (the new order) moves into it.
  // The script ends at ZELHUB's record count, after ZELENTRY has left.
  const std::string keys = open_orders("demo") + kAddOrder + "F500101U" + "{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}C{ENTER}" +
                           "F500104DY" + "E";
  EXPECT_EQ(run(keys), 3);
  const std::vector<std::string> s = screens();
  EXPECT_TRUE(shows(s.back(), "B:ORDERS CONTAINS  40  RECORDS, PRESS ANY KEY TO PROCEED")) << s.back();

  // The status change writes the record but no log line: the entry text
  // did not change.
  EXPECT_EQ(home_file("C/LOGFILE.LOG"), "AD 41 600001" + kCrLf + "DE 2 500104" + kCrLf + "IN 41 600001" + kCrLf +
                                            "IN 2 600001" + kCrLf);
  const std::string dat = home_file("B/ORDERS.DAT"), demo_dat = demo("B/ORDERS.DAT");
  std::string changed = record(demo_dat, 1);
  changed[65] = 'C';  // the status, before the customer's name
  EXPECT_EQ(record(dat, 1), changed);
  EXPECT_EQ(record(dat, 2), kNewOrder);
  EXPECT_EQ(dat.substr(2 * kOrderLen, 38 * kOrderLen), demo_dat.substr(2 * kOrderLen, 38 * kOrderLen));

  std::string groups = "    1   19    2500158   " "    2   21    0600001   ";
  groups.resize(120, ' ');
  EXPECT_EQ(home_file("B/ORDERS.CTL"), " 6  40  2  40  41  40 " + kCrLf + groups + kCrLf);
}

TEST_F(OrdersEntry, ACustomerNumberMustBeACustomersAndBringsItsName) {
  // 99999 is no customer: refused, the field is entered again; 10106 is
  // PAUL MORGAN, whose name fills the NAME field.
  const std::string keys = open_orders("demo") + "A600002" + "99999{SNAP}" + "10106{SNAP}" + "{F1}E 58";
  ASSERT_EQ(run(keys), 0) << read("stderr");
  const std::vector<std::string> s = screens();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_TRUE(shows(s[0], "CUSTOMER NO.: 99999       NAME: ________________________")) << s[0];
  EXPECT_TRUE(shows(s[0], "ORDER DATE:   __________")) << "the walk stays at the customer number\n" << s[0];
  EXPECT_TRUE(shows(s[1], "CUSTOMER NO.: 10106       NAME: PAUL MORGAN_____________")) << s[1];
  for (const char* name : {"B/ORDERS.DAT", "B/ORDERS.IND", "B/ORDERS.CTL"}) EXPECT_EQ(home_file(name), demo(name)) << name;
}

TEST_F(OrdersEntry, TheBrowseOnlyAccessNameIsRefusedEveryChange) {
  // Add and insert are refused; update, delete and repeat are ignored on
  // a found record; copy is refused and leaves the form empty.
  const std::string keys = open_orders("view") + "A{SNAP}I{SNAP}F500101U{SNAP}D{SNAP}R{SNAP}C{SNAP}E 58";
  ASSERT_EQ(run(keys), 0) << read("stderr");
  const std::vector<std::string> s = screens();
  ASSERT_EQ(s.size(), 7u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_TRUE(shows(s[i], "BROWSE ONLY")) << i;
    EXPECT_FALSE(shows(s[i], "DELETION REQUESTED")) << i;
    EXPECT_FALSE(shows(s[i], "REPEAT_UPDATE")) << i;
  }
  for (std::size_t i : {0u, 1u, 5u}) EXPECT_TRUE(shows(s[i], "ORDER NO.:    ______")) << i << "\n" << s[i];
  for (std::size_t i : {2u, 3u, 4u}) EXPECT_TRUE(shows(s[i], "ORDER NO.:    500101")) << i << "\n" << s[i];
  for (const char* name : {"B/ORDERS.DAT", "B/ORDERS.IND", "B/ORDERS.CTL"}) EXPECT_EQ(home_file(name), demo(name)) << name;
  EXPECT_EQ(home_file("C/LOGFILE.LOG"), "");
}

}  // namespace
}  // namespace zel
