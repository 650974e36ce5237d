// Random queries over random records: the compiled query, evaluated on the
// compiled tables, against a plain evaluator that works on the query's
// structure as it was generated and applies the language's rules directly.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "query_fixture.h"
#include "shared/eval/query_eval.h"
#include "shared/eval/query_fields.h"

namespace zel {
namespace {

// Both evaluators are given this date as today. The date pools hold it too, as 03-04-24, 03/04/24
// and 03-04-2024, so a placeholder such as MM-DD-YY can meet an equal value.
const Date kToday{3, 4, 2024};

enum class Pool { kText, kNumber, kDate8, kDate10 };

// `f` and `len` must agree with the view that make_view builds: operand_text cuts values to `len`,
// while the flat-form test places the fields by the lengths held in the view.
struct FieldDef {
  int f;
  int len;
  bool numeric;
  Pool pool;
};

// The fields of the fixture view that take part.
const FieldDef kFields[] = {
    {1, 10, false, Pool::kText},  {2, 10, false, Pool::kText},  {3, 20, false, Pool::kText},
    {4, 20, false, Pool::kText},  {6, 6, true, Pool::kNumber},  {10, 8, true, Pool::kNumber},
    {7, 8, false, Pool::kDate8},  {8, 10, false, Pool::kDate10},
};

const std::vector<std::string> kTextValues = {"ABC", "abc", "ABD", "A", "", "ABCDEFGHIJ", "JOHNSON", "son",
                                              "xyz", "A*C", "12", "9", " 12.50", "MASON", "a b"};
const std::vector<std::string> kNumberValues = {"12.5", "  12.50", "-3", "", "200", "1 000", "1E2",
                                                "abc", "7", "+4.", "-", "12.5000001", "0"};
const std::vector<std::string> kDate8Values = {"12-31-86", "01-01-87", "05/06/87", "12/31/86", "03-04-24",
                                               "MM-DD-YY", "13-01-87", "  -  -  ", "05/06/86", "03/04/24"};
const std::vector<std::string> kDate10Values = {"01-01-1987", "12-31-1986", "03-04-2024",
                                                "06/15/1988", "MM-DD-YYYY", "1987-01-01"};

// Constants as written in the query; quoted ones keep blanks and parentheses.
const std::vector<std::string> kTextConstants = {"ABC", "A*C", "AB", "SON", "ABCDEFG", "Z",      "12",
                                                 "abc", "**C", "'A B'", "'A(B)'", "'X)'", "JOHNSON"};
const std::vector<std::string> kNumberConstants = {"12.5", "-3", "200", "0", "1000", "7", "+4", ".5", "'1 0'"};
const std::vector<std::string> kDateConstants = {"01-01-87",   "12/31/86",   "**/**/87", "MM-DD-YY", "03-04-2024",
                                                 "MM/DD/YYYY", "01-01-1987", "12-**-86", "03/04/24"};

struct OpForm {
  const char* text;
  int code;
};
// The codes add up by character, with = as 1, < as 2 and > as 4, so <> is 6; a doubled character
// counts once, so == is 1. They are written out here so that the expected result does not rest on
// the compiler's own translation.
const OpForm kOps[] = {{"=", 1},  {"<", 2},  {"<=", 3}, {"=<", 3}, {">", 4},
                       {">=", 5}, {"=>", 5}, {"<>", 6}, {"><", 6}, {"==", 1}};

// With `field` null the operand is a constant. value() strips the quotes, so 'A(B)' is compared as
// A(B) while render still prints it quoted.
struct Operand {
  const FieldDef* field = nullptr;  // or a constant
  std::string written;              // the constant as written
  std::string value() const {       // the constant's text
    if (written.size() >= 2 && written.front() == '\'') return written.substr(1, written.size() - 2);
    return written;
  }
};

// `op` is what render prints and `code` is what the plain evaluator applies, so the two must come
// from the same OpForm. At least one side has to be a field: plain_condition reads the right field
// without a check when the left side is a constant.
struct Cond {
  Operand left, right;
  int code = 1;
  const char* op = "=";
  bool scan = false;
};

// A parenthesis group: operands (conditions or groups) with AND / OR between.
struct Node {
  // An index into the vector of conditions that is generated along with the tree and passed beside
  // it.
  int cond = -1;  // a condition, or a group when -1
  std::vector<Node> items;
  std::vector<bool> and_after;  // and_after[i]: AND between item i and i + 1
};

using Record = std::vector<std::string>;  // field_value by field number

// ---- the plain evaluator ----

std::string capitals(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The pools hold no text the C library would read further than the
// language does (no hexadecimal, no INF or NAN).
double number(const std::string& s) {
  // Blanks inside the number go too, so "1 000" is 1000. strtod stops at the first character it
  // cannot use and gives 0 when it can use none, as for "abc", "-" or an empty value.
  std::string packed;
  for (char c : s)
    if (c != ' ') packed += c;
  return std::strtod(packed.c_str(), nullptr);
}

// The size is tested first, which keeps the reads at 2 and 5 inside the string. Month and day are
// compared as text: "13-01-87" and the blank "  -  -  " fail, the placeholder MM-DD-YY passes, and
// the year is not looked at.
bool date_form(const std::string& s) {
  if (s.size() < 8 || s[2] != s[5] || (s[2] != '-' && s[2] != '/')) return false;
  std::string mm = s.substr(0, 2), dd = s.substr(3, 2);
  return (mm == "MM" || (mm >= "01" && mm <= "12")) && (dd == "DD" || (dd >= "01" && dd <= "31"));
}

// Puts the year first so that plain string order is date order: 12-31-86 becomes 861231, which
// sorts before 870101. A full placeholder becomes today, 240304 for a two-digit year and 20240304
// for a four-digit one; MM-DD with a real year keeps its letters.
std::string calendar_order(const std::string& s) {
  const std::size_t width = s.size() == 10 ? 4 : 2;
  std::string out = s.substr(6, width) + s.substr(0, 2) + s.substr(3, 2);
  if (out.ends_with("YYMMDD")) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", kToday.year, kToday.month, kToday.day);
    out = std::string(buf).substr(4 - width);
  }
  return out;
}

// Only the length of the shorter side counts, so ABC equals ABCDEFG, and an empty value equals
// anything. `wild` names the side that is a constant, 1 for left, 2 for right, 0 for neither; a *
// there takes the other side's character at the same place, so A*C equals ABC but not ABD.
bool text_comparison(std::string l, std::string r, int wild, bool scan, int code) {
  std::size_t n = std::min(l.size(), r.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (wild == 1 && l[i] == '*') l[i] = r[i];
    if (wild == 2 && r[i] == '*') r[i] = l[i];
  }
  if (!scan && (n == 8 || n == 10) && date_form(l) && date_form(r) && (l.size() == 10) == (r.size() == 10)) {
    l = calendar_order(l);
    r = calendar_order(r);
    n = l.size();
  }
  const std::string a = l.substr(0, n), b = r.substr(0, n);
  // The left side is the one searched, even when it is the constant: SON is found in JOHNSON, but
  // JOHNSON on the right of SON is first cut to JOH and not found. With the ordering operators a
  // scan compares like ordinary text, without the date rule.
  if (scan && (code == 1 || code == 6)) {
    const bool found = l.find(b) != std::string::npos;
    return code == 1 ? found : !found;
  }
  switch (code) {
    case 1: return a == b;
    case 2: return a < b;
    case 3: return a <= b;
    case 4: return a > b;
    case 5: return a >= b;
    default: return a != b;
  }
}

// Only = and <> allow for the tolerance. 12.5000001 and 12.5 are therefore equal and yet also >
// holds between them, while <= does not.
bool number_comparison(double a, double b, int code) {
  const double tolerance = 1e-6;
  switch (code) {
    case 1: return std::abs(a - b) < tolerance;
    case 2: return a < b;
    case 3: return a <= b;
    case 4: return a > b;
    case 5: return a >= b;
    default: return std::abs(a - b) >= tolerance;
  }
}

// A value may be longer than its field: "12.5000001" counts as "12.500" in field 6 and as
// "12.50000" in field 10.
std::string operand_text(const Operand& o, const Record& rec) {
  if (o.field == nullptr) return o.value();
  return rec[static_cast<std::size_t>(o.field->f)].substr(0, static_cast<std::size_t>(o.field->len));
}

// The left field decides between text and number; the right one decides only when the left side is
// a constant. A constant on the right of a text field is not put into capitals, but one on the
// left is: with ABC in field 2, #2=abc is false and abc=#2 is true.
bool plain_condition(const Cond& c, const Record& rec) {
  const std::string l = operand_text(c.left, rec), r = operand_text(c.right, rec);
  if (c.left.field != nullptr && !c.left.field->numeric) {
    if (c.right.field != nullptr) return text_comparison(capitals(l), capitals(r), 0, c.scan, c.code);
    return text_comparison(capitals(l), r, 2, c.scan, c.code);
  }
  if (c.left.field != nullptr) return number_comparison(number(l), number(r), c.code);
  if (!c.right.field->numeric) return text_comparison(capitals(l), capitals(r), 1, c.scan, c.code);
  return number_comparison(number(capitals(l)), number(capitals(r)), c.code);
}

// AND binds tighter than OR: `chain` gathers a run of ANDs, and an OR or the end of the group adds
// it to `any`. For A OR B AND C, `any` takes A first, then B AND C. Testing for the last item
// first keeps the read of and_after in range.
bool plain_group(const Node& g, const std::vector<Cond>& conds, const Record& rec) {
  bool any = false, chain = true;
  for (std::size_t i = 0; i < g.items.size(); ++i) {
    const Node& it = g.items[i];
    const bool v = it.cond >= 0 ? plain_condition(conds[static_cast<std::size_t>(it.cond)], rec) : plain_group(it, conds, rec);
    chain = chain && v;
    if (i + 1 == g.items.size() || !g.and_after[i]) {
      any = any || chain;
      chain = true;
    }
  }
  return any;
}

// ---- generation ----

class Generator {
 public:
  explicit Generator(unsigned seed) : rng_(seed) {}

  // Gives 0 to n - 1; n must be above 0. The sequence of mt19937 is fixed by the standard, and
  // taking a remainder avoids the library's distributions, whose results may differ between
  // platforms. An added or removed call changes what a seed generates from there on.
  int pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
  template <class T>
  const T& from(const std::vector<T>& v) {
    return v[static_cast<std::size_t>(pick(static_cast<int>(v.size())))];
  }
  // Draws until a field fits, so the predicate must hold for at least one entry of kFields or this
  // does not return. The pointer stays valid, as it points into that constant table.
  const FieldDef* field_where(bool (*ok)(const FieldDef&)) {
    for (;;) {
      const FieldDef& f = kFields[pick(static_cast<int>(std::size(kFields)))];
      if (ok(f)) return &f;
    }
  }

  Cond condition() {
    Cond c;
    auto text_field = [](const FieldDef& f) { return !f.numeric; };
    auto short_text_field = [](const FieldDef& f) { return !f.numeric && f.len <= 16; };
    auto numeric_field = [](const FieldDef& f) { return f.numeric; };
    auto constant_for = [&](const FieldDef* f) {
      Operand o;
      // A numeric field gets numeric constants only, since the compiler rejects others with
      // message 49 and a rejected query fails the test. Date fields get a text constant one time
      // in four.
      if (f->numeric) o.written = from(kNumberConstants);
      else if (f->pool == Pool::kText || pick(4) == 0) o.written = from(kTextConstants);
      else o.written = from(kDateConstants);
      return o;
    };
    Operand a, b;
    switch (pick(6)) {
      case 0:
      case 1:  // a text field against a constant
        a.field = field_where(text_field);
        b = constant_for(a.field);
        break;
      case 2:  // two text fields
        a.field = field_where(text_field);
        b.field = field_where(text_field);
        break;
      case 3:  // a text field and a numeric field
        a.field = field_where(short_text_field);
        b.field = field_where(numeric_field);
        break;
      case 4:  // a numeric field against a constant
        a.field = field_where(numeric_field);
        b = constant_for(a.field);
        break;
      default:  // two numeric fields
        a.field = field_where(numeric_field);
        b.field = field_where(numeric_field);
        break;
    }
    // Swapped before the operator is drawn, so the operator need not be mirrored.
    if (pick(2) == 0) std::swap(a, b);
    c.left = a;
    c.right = b;
    const OpForm& op = kOps[pick(static_cast<int>(std::size(kOps)))];
    c.op = op.text;
    c.code = op.code;
    // Numeric conditions may carry the mark too; the plain evaluator ignores it for them.
    c.scan = pick(4) == 0;
    return c;
  }

  // A group of 1 to 3 operands; `sets` is the number of groups still allowed.
  Node group(int depth, int& sets, std::vector<Cond>& conds) {
    Node g;
    const int n = 1 + pick(3);
    for (int i = 0; i < n && conds.size() < 10; ++i) {
      // `sets` and `conds` are shared by the whole tree, so the limits hold for the query and not
      // per group: with 4 passed in, the root and its nested groups come to at most 5 sets, and
      // there are at most 10 conditions.
      if (depth < 3 && sets > 0 && pick(4) == 0) {
        --sets;
        g.items.push_back(group(depth + 1, sets, conds));
        if (g.items.back().items.empty()) g.items.pop_back();
      } else {
        Node leaf;
        leaf.cond = static_cast<int>(conds.size());
        conds.push_back(condition());
        g.items.push_back(leaf);
      }
    }
    for (std::size_t i = 1; i < g.items.size(); ++i) g.and_after.push_back(pick(2) == 0);
    return g;
  }

  std::string blank() { return pick(3) == 0 ? " " : ""; }

  std::string operand(const Operand& o) {
    return o.field != nullptr ? "#" + std::to_string(o.field->f) : o.written;
  }

  std::string render(const Node& g, const std::vector<Cond>& conds) {
    std::string out;
    for (std::size_t i = 0; i < g.items.size(); ++i) {
      // The blanks inside " AND " and " OR " are required, as the compiler rejects #2=A OR#3=B;
      // those from blank() are extra.
      if (i > 0) out += blank() + (g.and_after[i - 1] ? " AND " : " OR ") + blank();
      const Node& it = g.items[i];
      if (it.cond >= 0) {
        const Cond& c = conds[static_cast<std::size_t>(it.cond)];
        out += (c.scan ? "[SCAN]" + blank() : "") + operand(c.left) + blank() + c.op + blank() + operand(c.right);
      } else {
        out += "(" + blank() + render(it, conds) + blank() + ")";
      }
    }
    return out;
  }

  Record record() {
    // Indexed by field number, so slot 0 is unused, and fields missing from kFields stay empty.
    Record rec(21);
    for (const FieldDef& f : kFields) {
      std::string v;
      switch (f.pool) {
        case Pool::kText: v = from(kTextValues); break;
        case Pool::kNumber: v = from(kNumberValues); break;
        case Pool::kDate8: v = pick(5) == 0 ? from(kTextValues) : from(kDate8Values); break;
        case Pool::kDate10: v = pick(5) == 0 ? from(kTextValues) : from(kDate10Values); break;
      }
      // Trailing blanks change results: ABC alone equals the constant ABCDEFG over 3 characters,
      // but padded to 10 it is compared over 7 and differs.
      if (pick(2) == 0 && static_cast<int>(v.size()) < f.len) v.resize(static_cast<std::size_t>(f.len), ' ');
      rec[static_cast<std::size_t>(f.f)] = v;
    }
    return rec;
  }

 private:
  std::mt19937 rng_;
};

// Counts nested groups only; callers add 1 for the root, which is a set as well.
int count_groups(const Node& g) {
  int n = 0;
  for (const Node& it : g.items)
    if (it.cond < 0) n += 1 + count_groups(it);
  return n;
}

class QueryDifferential : public ::testing::TestWithParam<unsigned> {};

TEST_P(QueryDifferential, CompiledEvaluationAgreesWithThePlainEvaluator) {
  CommonState st;
  testing::make_view(st);
  Generator gen(GetParam());
  int compiled = 0;
  for (int q = 0; q < 400; ++q) {
    std::vector<Cond> conds;
    int sets_left = 4;
    Node root = gen.group(0, sets_left, conds);
    const int sets = 1 + count_groups(root);
    // For example, (#2=A) has two sets but one condition and would be rejected with message 44.
    if (sets > static_cast<int>(conds.size())) continue;  // the language needs a condition per set
    const std::string text = gen.render(root, conds);
    CompileResult r = testing::compile(st, text);
    ASSERT_TRUE(r.ok()) << text << " rejected with " << compile_message(st, r);
    ++compiled;
    for (int k = 0; k < 40; ++k) {
      const Record rec = gen.record();
      for (const FieldDef& f : kFields) st.field_value(f.f) = rec[static_cast<std::size_t>(f.f)];
      const QueryVerdict v = judge_record(st, TodaySource{nullptr, kToday});
      ASSERT_EQ(v.bug_set, 0) << text;
      const int expected = plain_group(root, conds, rec) ? 1 : 0;
      if (v.result != expected) {
        std::string shown;
        for (const FieldDef& f : kFields) shown += " #" + std::to_string(f.f) + "=[" + rec[static_cast<std::size_t>(f.f)] + "]";
        FAIL() << text << "\n on" << shown << "\n compiled " << v.result << ", plain " << expected;
      }
    }
  }
  // Keeps the test from passing when most of the 400 queries were skipped.
  EXPECT_GT(compiled, 200);
}

// The flat form a pass over data records uses, straight on dat_rec,
// against the tables evaluated on the fields loaded from it: the fields at
// positions of their own, records cut short now and then (the fields past
// the end read as blanks).
TEST_P(QueryDifferential, FlatFormAgreesWithTheTablesOnTheRecordBytes) {
  CommonState st;
  testing::make_view(st);
  // Positions count from 1 and the fields lie end to end, so `at` finishes one past the last byte
  // and a full record has at - 1 bytes.
  int at = 1;
  for (int f = 1; f <= st.field_count; ++f) {
    st.field_attr(5, f) = static_cast<std::int16_t>(at);
    at += st.field_attr(3, f);
  }
  const TodaySource today{nullptr, kToday};
  Generator gen(GetParam());
  int flat = 0, compiled = 0;
  for (int q = 0; q < 300; ++q) {
    std::vector<Cond> conds;
    int sets_left = 4;
    Node root = gen.group(0, sets_left, conds);
    if (1 + count_groups(root) > static_cast<int>(conds.size())) continue;
    const std::string text = gen.render(root, conds);
    ASSERT_TRUE(testing::compile(st, text).ok()) << text;
    // Built after the compile, once per query, and then used for all 40 records.
    const QueryFields pass(st);
    ++compiled;
    flat += pass.flat() ? 1 : 0;
    for (int k = 0; k < 40; ++k) {
      const Record rec = gen.record();
      std::string bytes(static_cast<std::size_t>(at - 1), ' ');
      for (const FieldDef& f : kFields) {
        const std::string& v = rec[static_cast<std::size_t>(f.f)];
        // Replaces as many bytes as it writes, so the record keeps its length and the later fields
        // stay in place.
        bytes.replace(static_cast<std::size_t>(st.field_attr(5, f.f) - 1), std::min<std::size_t>(v.size(), static_cast<std::size_t>(f.len)), v.substr(0, static_cast<std::size_t>(f.len)));
      }
      // The new length runs from 0 to the full at - 1, so an empty record can occur.
      if (gen.pick(6) == 0) bytes.resize(static_cast<std::size_t>(gen.pick(at)));
      st.dat_rec = bytes;
      for (int f = 1; f <= st.field_count; ++f) load_field_from_record(st, f);
      // The tables must be judged before the fields are overwritten below; the next record loads
      // every field afresh.
      const QueryVerdict tables = judge_record(st, today);
      for (int f = 1; f <= st.field_count; ++f) st.field_value(f) = "~";  // the flat form must not read them
      const QueryVerdict v = pass.judge(st, today);
      ASSERT_EQ(v.bug_set, tables.bug_set) << text;
      ASSERT_EQ(v.result, tables.result) << text << "\n on [" << bytes << "]";
    }
  }
  EXPECT_EQ(flat, compiled);  // every compiled query has a flat form
  EXPECT_GT(compiled, 150);
}

// Each seed runs both tests, and a failure can be repeated by running its seed again.
INSTANTIATE_TEST_SUITE_P(Seeds, QueryDifferential, ::testing::Values(1u, 2u, 3u, 20240304u));

}  // namespace
}  // namespace zel
