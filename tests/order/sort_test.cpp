// The sort of a report against an independent sort of the same records:
// the work files are read back as ZELPRINT reads them, and the order must
// be exactly that of a stable sort of the records in the view's key order
// (equal sort keys keep the order in which the records were read).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <tuple>

#include "shared/eval/sort_key_plan.h"
#include "order/sort_run.h"
#include "shared/views/sort_files.h"
#include "view_files/view_fixture.h"

namespace zel {
namespace {

struct Row {
  int id = 0;
  std::string key, name, amount, date;
};

// A view: key (6, indexed), name (8), amount (6, numeric), date (8).
struct SortFixture : ::testing::Test {
  ViewFixture v{{{6, true}, {8, false}, {6, false}, {8, false}}, 64, 6, std::string(20, ' ')};
  std::vector<Row> rows;  // by id

  void SetUp() override {
    CommonState& s = v.st();
    s.field_mask(3) = std::string(1, static_cast<char>(35 + 6)) + "D";
    s.adm_path = "C:";
    v.open();
    s.state_code = 0;
  }

  // Records in random key order: few names (many equal keys), amounts of
  // both signs with decimals, dates of three years.
  void add_records(int n, unsigned seed) {
    std::mt19937 rnd(seed);
    const char* names[] = {"ADAMS", "BAKER", "adams", "CLARK", "", "BAKERY"};
    std::vector<int> keys(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) keys[static_cast<std::size_t>(i)] = i * 7 + 100000;
    std::shuffle(keys.begin(), keys.end(), rnd);
    for (int i = 0; i < n; ++i) {
      Row r;
      r.key = "K" + std::to_string(keys[static_cast<std::size_t>(i)]).substr(1);
      r.name = names[rnd() % 6];
      const int cents = static_cast<int>(rnd() % 40001) - 20000;
      char buf[16];
      std::snprintf(buf, sizeof buf, "%s%d.%02d", cents < 0 ? "-" : "", std::abs(cents) / 100, std::abs(cents) % 100);
      r.amount = rnd() % 10 == 0 ? std::string("-5") : std::string(buf);
      std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", static_cast<int>(rnd() % 12 + 1), static_cast<int>(rnd() % 28 + 1),
                    static_cast<int>(88 + rnd() % 3));
      r.date = buf;
      ASSERT_TRUE(v.add({r.key, r.name, r.amount, r.date}));
      r.id = v.st().last_id;
      rows.push_back(r);
    }
    ASSERT_TRUE(v.save());
  }

  void sort_by(std::initializer_list<std::array<int, 3>> rows_of_keys) {
    CommonState& s = v.st();
    s.sort_spec.clear();
    int i = 0;
    for (const auto& r : rows_of_keys) {
      ++i;
      for (int k = 0; k < 3; ++k) s.sort_spec(i, k + 1) = static_cast<std::int16_t>(r[static_cast<std::size_t>(k)]);
    }
    s.sort_key_len = static_cast<std::int16_t>(SortKeyPlan(s, Date{}).key_len());
    s.browse_pos = 1;
  }

  // The record ids as ZELPRINT reads them back from the work files.
  std::vector<int> read_back() {
    v.t.keys(std::string(5, ' '));
    SortControl c;
    EXPECT_TRUE(read_sort_control(v.host(), c));
    v.st().browse_pos = 1;
    SortedReader r(v.host(), c);
    std::vector<int> ids;
    for (int id; (id = r.next()) > 0;) ids.push_back(id);
    return ids;
  }

  // The ids sorted by `less` over the records in key order, stably.
  template <class Less>
  std::vector<int> expected(Less less) const {
    std::vector<Row> by_key = rows;
    std::sort(by_key.begin(), by_key.end(), [](const Row& a, const Row& b) { return a.key < b.key; });
    std::stable_sort(by_key.begin(), by_key.end(), less);
    std::vector<int> ids;
    for (const Row& r : by_key) ids.push_back(r.id);
    return ids;
  }
};

std::string upper8(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  s.resize(8, ' ');
  return s;
}
std::tuple<int, int, int> ymd(const std::string& d) {
  return {std::stoi(d.substr(6, 2)), std::stoi(d.substr(0, 2)), std::stoi(d.substr(3, 2))};
}
// Amounts compare at two decimals, as the key holds them.
long cents(const std::string& a) { return std::lround(std::stod(a) * 100); }

TEST_F(SortFixture, ManyKeysAgreeWithAnIndependentSort) {
  add_records(300, 7);
  // Amount ascending (negative numbers in numeric order), then date.
  sort_by({{3, 1, 6}, {4, 1, 8}});
  SortOutcome out = sort_records(*v.files, 9);
  ASSERT_EQ(out.kind, SortOutcome::Kind::sorted);
  EXPECT_EQ(out.entries, 300);
  EXPECT_EQ(read_back(), expected([](const Row& a, const Row& b) {
              return std::make_tuple(cents(a.amount), ymd(a.date)) < std::make_tuple(cents(b.amount), ymd(b.date));
            }));

  // Name descending (upper-cased, blanks last), then amount descending.
  sort_by({{-2, 1, 8}, {-3, 1, 6}});
  out = sort_records(*v.files, 1);
  ASSERT_EQ(out.kind, SortOutcome::Kind::sorted);
  EXPECT_EQ(read_back(), expected([](const Row& a, const Row& b) {
              if (upper8(a.name) != upper8(b.name)) return upper8(a.name) > upper8(b.name);
              return cents(a.amount) > cents(b.amount);
            }));

  // Date descending, then the first three characters of the name: equal
  // keys keep the view's key order.
  sort_by({{-4, 1, 8}, {2, 1, 3}});
  out = sort_records(*v.files, 50);
  ASSERT_EQ(out.kind, SortOutcome::Kind::sorted);
  EXPECT_EQ(read_back(), expected([](const Row& a, const Row& b) {
              if (ymd(a.date) != ymd(b.date)) return ymd(a.date) > ymd(b.date);
              return upper8(a.name).substr(0, 3) < upper8(b.name).substr(0, 3);
            }));
}

// Keys that arrive in order leave every split group half full: with a
// capacity of 6 far more than 360 groups are needed, and the sort works.
TEST_F(SortFixture, KeysInOrderNeedAsManyGroupsAsTheyTake) {
  add_records(1200, 3);
  sort_by({{1, 1, 6}});
  const SortOutcome out = sort_records(*v.files, 40);
  ASSERT_EQ(out.kind, SortOutcome::Kind::sorted);
  v.t.keys(" ");
  SortControl c;
  ASSERT_TRUE(read_sort_control(v.host(), c));
  EXPECT_GT(c.groups.size(), 360u);
  EXPECT_EQ(c.entries_plus_one, 1201);
  EXPECT_EQ(read_back(), expected([](const Row&, const Row&) { return false; }));
}

// The records of a key range whose constant is longer than the key: only
// the key's 6 characters are compared, so K00014 is taken by each.
TEST_F(SortFixture, AKeyRangeComparesNoFurtherThanTheKey) {
  add_records(5, 1);  // K00000, K00007, K00014, K00021, K00028
  const struct {
    int op;
    const char* value;
    int entries;
  } cases[] = {{1, "K00014A", 1}, {3, "K00014A", 3}, {5, "K00014Z", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op);
    sort_by({{2, 1, 8}});
    v.st().key_op = static_cast<std::int16_t>(c.op);
    v.st().key_value = c.value;
    v.st().key_first_group = 0;
    const SortOutcome out = sort_records(*v.files, 10);
    ASSERT_EQ(out.kind, SortOutcome::Kind::sorted);
    EXPECT_EQ(out.entries, c.entries);
  }
}

TEST_F(SortFixture, NoQualifyingRecordWritesNothing) {
  add_records(5, 1);
  sort_by({{2, 1, 8}});
  v.st().key_op = 1;
  v.st().key_value = "X";  // no key begins with X
  EXPECT_EQ(sort_records(*v.files, 10).kind, SortOutcome::Kind::none_found);
  EXPECT_FALSE(file_exists(v.host().drives(), "C:CONTROL.SRT"));
}

TEST(SortKeys, NegativeNumbersSortInNumericOrderBothWays) {
  const std::vector<std::string> values = {"-12", "-5", "-3", "-0.5", "0", "0.25", "3", "12", "99.99", "-99.99"};
  std::vector<std::pair<double, std::string>> keys;
  for (const std::string& v : values) keys.push_back({std::stod(v), numeric_key(v, 8, 2)});
  for (const auto& k : keys) EXPECT_EQ(k.second.size(), 8u);
  for (const auto& a : keys)
    for (const auto& b : keys) {
      EXPECT_EQ(a.first < b.first, a.second < b.second) << a.first << " " << b.first;
      std::string da = a.second, db = b.second;
      for (char& c : da) c = static_cast<char>(158 - static_cast<unsigned char>(c));
      for (char& c : db) c = static_cast<char>(158 - static_cast<unsigned char>(c));
      EXPECT_EQ(a.first > b.first, da < db) << a.first << " " << b.first;
    }
  EXPECT_EQ(numeric_key("3", 8, 2), "    3.00");
}

TEST(SortKeys, DatesSortByYearMonthDayAndTheMaskMeansToday) {
  TestHost t;
  CommonState& s = t.state();
  s.field_count = 2;
  s.field_attr(3, 1) = 8;
  s.field_attr(3, 2) = 10;
  s.sort_spec(1, 1) = 1;
  s.sort_spec(1, 2) = 1;
  s.sort_spec(1, 3) = 8;
  s.sort_spec(2, 1) = -2;
  s.sort_spec(2, 2) = 1;
  s.sort_spec(2, 3) = 10;
  const SortKeyPlan plan(s, Date{7, 4, 1990});
  EXPECT_EQ(plan.key_len(), 18);
  s.field_value(1) = "12-31-89";
  s.field_value(2) = "01/02/1991";
  std::string desc = "  19910102";
  for (char& c : desc) c = static_cast<char>(158 - c);
  EXPECT_EQ(plan.key(s), "  891231" + desc);
  s.field_value(1) = "mm-dd-yy";
  EXPECT_EQ(plan.key(s).substr(0, 8), "  900704");
}

}  // namespace
}  // namespace zel
