/*
 * Judges one record against the compiled tables, giving 1 or 0, or the number of a damaged set. An
 * evaluator made for each call loops over three steps: walk the operands of a set, skip the rest
 * of a false AND chain, or finish a set and hand its value to the parent. Rows 1 and 3 of
 * query_sets keep the parent's position and the awaited sub-set meanwhile. Operands are views into
 * field_value and query_values, so the fields must be loaded beforehand and stay unchanged during
 * the call.
 */
#include "shared/eval/query_eval.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "shared/state/common_state.h"
#include "shared/eval/query_compare.h"
#include "shared/state/convert.h"
#include "shared/state/host.h"
#include "shared/state/screen_frame.h"

namespace zel {

namespace {

using query_detail::capitals;
using query_detail::compare_numbers;
using query_detail::compare_text;
using query_detail::number_of;
using query_detail::Operand;
using query_detail::Table;

constexpr int kAnd = 11;
constexpr int kOr = 12;
constexpr int kTextField = 1;
constexpr int kNumberField = 2;
constexpr int kConstant = 4;

class Evaluator {
 public:
  Evaluator(CommonState& st, const TodaySource& today) : st_(st), today_(today) {}

  QueryVerdict run();

 private:
  // Condition c against the record; false when it cannot be evaluated.
  bool condition(int c, int& v);
  // The text of operand (kind, ref, len); false for a reference that no
  // compile can have written.
  bool operand_text(int kind, int ref, int len, std::string_view& out) const;
  // The value of numeric field `ref` (its first text.size() characters),
  // parsed once per record however many conditions test it.
  double field_number(int ref, std::string_view text);
  int entries(int s) const { return st_.query_sets(2, s); }
  QueryVerdict bug(int s) const { return QueryVerdict{0, s}; }

  CommonState& st_;
  const TodaySource& today_;
  const Table* capitals_ = nullptr;
  Operand l_, r_;
  // Keyed by length as well as field, since two conditions may cut the same field differently:
  // 1234 over 2 characters is the text 12. Once the eight places are taken, further numbers are
  // parsed at each use.
  struct Parsed {
    int ref;
    std::size_t len;
    double value;
  };
  std::array<Parsed, 8> parsed_;  // only the first parsed_count_ are set
  std::size_t parsed_count_ = 0;
};

double Evaluator::field_number(int ref, std::string_view text) {
  for (std::size_t i = 0; i < parsed_count_; ++i)
    if (parsed_[i].ref == ref && parsed_[i].len == text.size()) return parsed_[i].value;
  const double v = number_of(text, nullptr);
  if (parsed_count_ < parsed_.size()) parsed_[parsed_count_++] = Parsed{ref, text.size(), v};
  return v;
}

bool Evaluator::operand_text(int kind, int ref, int len, std::string_view& out) const {
  if (len < 0) return false;
  if (kind == kConstant) {
    const std::string& v = st_.query_values;
    if (ref < 1) return false;
    // References into query_values count from 1: ref 4 with len 3 reads offsets 3 to 5. A start
    // past the end must give an empty operand here, because substr would throw.
    const auto start = static_cast<std::size_t>(ref - 1);
    out = start >= v.size() ? std::string_view() : std::string_view(v).substr(start, static_cast<std::size_t>(len));
    return true;
  }
  if (!st_.field_value.contains(ref)) return false;
  out = std::string_view(st_.field_value(ref)).substr(0, static_cast<std::size_t>(len));
  return true;
}

bool Evaluator::condition(int c, int& v) {
  if (!st_.query_conds.contains(7, c)) return false;
  // Rows 1..7 of column c, read once (the table is rows of columns).
  const std::int16_t* cell = &st_.query_conds(1, c);
  const auto stride = static_cast<std::size_t>(st_.query_conds.upper(1));
  const auto row = [&](int k) { return static_cast<int>(cell[static_cast<std::size_t>(k - 1) * stride]); };
  const int lkind = row(1), rkind = row(5), op = row(4);
  auto valid_kind = [](int k) { return k == kTextField || k == kNumberField || k == kConstant; };
  if (!valid_kind(lkind) || !valid_kind(rkind) || (lkind == kConstant && rkind == kConstant) || op < 1 || op > 6)
    return false;
  std::string_view left, right;
  const int lref = row(2), rref = row(6);
  if (!operand_text(lkind, lref, row(3), left) || !operand_text(rkind, rref, row(7), right)) return false;
  const bool scan = st_.query_flags.contains(c) && st_.query_flags(c) == 1;
  if (capitals_ == nullptr) capitals_ = &capitals(st_);

  bool result;
  if (lkind == kTextField) {
    l_.set(left, capitals_);
    if (rkind == kConstant) {
      // A constant on the right is compared untranslated, one on the left is translated like the
      // field. The third argument of compare_text names the constant's side: 2 right, 1 left, 0
      // neither.
      r_.set(right, nullptr);
      result = compare_text(l_, r_, 2, scan, op, today_);
    } else {
      r_.set(right, capitals_);
      result = compare_text(l_, r_, 0, scan, op, today_);
    }
  } else if (lkind == kNumberField) {
    const double a = field_number(lref, left);
    const double b = rkind == kNumberField ? field_number(rref, right) : number_of(right, nullptr);
    result = compare_numbers(a, b, op, st_.num_tolerance);
  } else if (rkind == kTextField) {
    l_.set(left, capitals_);
    r_.set(right, capitals_);
    result = compare_text(l_, r_, 1, scan, op, today_);
  } else {
    // Both texts are translated before parsing, so the values kept by field_number, parsed from
    // untranslated text, are not used here.
    result = compare_numbers(number_of(left, capitals_), number_of(right, capitals_), op, st_.num_tolerance);
  }
  v = result ? 1 : 0;
  return true;
}

QueryVerdict Evaluator::run() {
  auto& sets = st_.query_sets;
  auto& terms = st_.query_terms;
  const int set_count = sets.upper(1);
  const int slots = terms.upper(0);
  // A marker left in row 3 by an evaluation that stopped on damage could otherwise pass for a
  // parent waiting for its sub-set.
  for (int s = 1; s <= set_count; ++s) {
    sets(1, s) = 0;
    sets(3, s) = 0;
  }
  if (set_count < 1) return bug(1);

  enum class Step { kWalk, kSkip, kFinish };
  Step step = Step::kWalk;
  int s = 1;      // the set being worked on
  int i = 1;      // the position in it
  int value = 0;  // the value of set s when it is finished
  // Example: set 1 holds -2, 11, 3 and set 2 holds 1, 12, 2. Entry -2 stores position 1 and marker
  // -2 for set 1, then moves to set 2. If condition 1 is true, the OR settles set 2 at 1 without
  // condition 2. Set 1 resumes at its AND, moves to position 3, and condition 3 decides the
  // record.
  for (;;) {
    if (step != Step::kFinish && (entries(s) > slots || entries(s) < 0)) return bug(s);
    switch (step) {
      case Step::kWalk: {
        const int m = entries(s);
        if (i > m) {
          value = 0;
          step = Step::kFinish;
          break;
        }
        const int e = terms(i, s);
        if (e <= 0) {
          // A sub-set must be numbered above its parent. This keeps the descent finite, lets the
          // parent search look only below s, and also rejects an entry of 0.
          const int g = -e;
          if (g <= s || g > set_count) return bug(s);
          sets(1, s) = static_cast<std::int16_t>(i);
          sets(3, s) = static_cast<std::int16_t>(e);
          s = g;
          i = 1;
          sets(3, s) = 0;
          break;
        }
        int v = 0;
        if (!condition(e, v)) return bug(s);
        // Whatever came before this operand left the result open, so the last operand's value is
        // the value of the set.
        if (i == m) {
          value = v;
          step = Step::kFinish;
          break;
        }
        const int conn = terms(i + 1, s);
        // AND binds tighter than OR: a true operand before AND still needs the next one, but
        // before OR it makes the whole set true.
        if ((conn == kAnd && v == 1) || (conn == kOr && v == 0)) {
          i += 2;
        } else if (conn == kOr) {
          value = 1;
          step = Step::kFinish;
        } else if (conn == kAnd) {
          i += 1;
          step = Step::kSkip;
        } else {
          return bug(s);
        }
        break;
      }
      case Step::kSkip: {
        // At a connector after a false operand: the chain is false; the
        // next OR starts a new one.
        const int m = entries(s);
        // With entries 1, 11, 2, 12, 3 and condition 1 false, i goes from 2 to 4, finds the OR and
        // resumes at condition 3. Without an OR, i runs past m and the set is false.
        for (;;) {
          if (i > m) {
            value = 0;
            step = Step::kFinish;
            break;
          }
          const int conn = terms(i, s);
          if (conn == kOr) {
            i += 1;
            step = Step::kWalk;
            break;
          }
          if (conn != kAnd) return bug(s);
          i += 2;
        }
        break;
      }
      case Step::kFinish: {
        if (s == 1) return QueryVerdict{value, 0};
        // The parent is the set below s whose row 3 holds -s. As s is at least 2 here, a stored
        // value of 0 or 1 cannot match.
        int p = s - 1;
        while (p >= 1 && sets(3, p) != -s) --p;
        if (p < 1) return bug(s);
        sets(3, p) = static_cast<std::int16_t>(value);
        s = p;
        i = sets(1, p);
        const int m = entries(p);
        if (m > slots || m < 0) return bug(p);
        if (i >= m) break;  // the sub-set was the last entry: p is finished too
        const int conn = terms(i + 1, p);
        if ((conn == kAnd && value == 1) || (conn == kOr && value == 0)) {
          i += 2;
          sets(3, p) = 0;
          step = Step::kWalk;
        } else if (conn == kOr) {
          // p is true; stay finished with value 1
        } else if (conn == kAnd) {
          i += 1;
          sets(3, p) = 0;
          step = Step::kSkip;
        } else {
          return bug(p);
        }
        break;
      }
    }
  }
}

}  // namespace

QueryVerdict judge_record(CommonState& state, const TodaySource& today) {
  Evaluator e(state, today);
  return e.run();
}

int evaluate_query(Host& host, bool& error) {
  const QueryVerdict v = judge_record(host.state(), TodaySource{&host.clock(), {}});
  // The flag is raised on damage but not cleared otherwise, so the caller has to reset it.
  if (v.bug_set > 0) {
    show_message(host, "47-QUERY BUG " + int_print(v.bug_set));
    error = true;
    return 0;
  }
  return v.result;
}

}  // namespace zel
