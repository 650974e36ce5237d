#include "shared/eval/query_plan.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "shared/state/common_state.h"

namespace zel {

namespace {

constexpr int kAnd = 11;
constexpr int kOr = 12;
constexpr int kTextField = 1;
constexpr int kNumberField = 2;
constexpr int kConstant = 4;
constexpr std::size_t kCachedNumbers = 32;  // numeric texts parsed once per record

}  // namespace

// The record being judged and the numbers parsed from it so far.
struct QueryPlan::Record {
  std::string_view bytes;
  const TodaySource* today = nullptr;
  std::array<double, kCachedNumbers> numbers;
  std::uint32_t parsed = 0;  // bit k: numbers[k] is set
  std::string pad;           // a field that runs past the record's end, blank-filled
  query_detail::Operand l, r;
};

QueryPlan::QueryPlan(const CommonState& st, int loaded) {
  caps_ = query_detail::capitals(st);
  tolerance_ = st.num_tolerance;
  const int set_count = st.query_sets.upper(1);
  if (set_count < 1 || st.query_sets.upper(0) < 2) return;
  std::vector<bool> used(static_cast<std::size_t>(set_count) + 1, false);
  std::size_t root = 0;
  usable_ = add_set(st, 1, loaded, used, root);
}

// Set s and, before it is done, every sub-set it names. It holds only when
// every entry is one judge_record can walk: operands at odd positions,
// AND or OR between them, a sub-set named once and numbered above its
// parent.
bool QueryPlan::add_set(const CommonState& st, int s, int loaded, std::vector<bool>& used, std::size_t& out) {
  if (s > st.query_terms.upper(1)) return false;
  const int m = st.query_sets(2, s);
  if (m < 0 || m > st.query_terms.upper(0) || (m > 0 && m % 2 == 0)) return false;
  used[static_cast<std::size_t>(s)] = true;
  out = sets_.size();
  const std::size_t count = m == 0 ? 0 : static_cast<std::size_t>(m + 1) / 2;
  const std::size_t first = terms_.size();
  sets_.push_back(Set{first, count});
  terms_.resize(first + count);
  ors_.resize(first + count, 0);
  for (std::size_t k = 0; k < count; ++k) {
    const int i = static_cast<int>(2 * k + 1);
    const int e = st.query_terms(i, s);
    Term t;
    if (e <= 0) {
      const int g = -e;
      if (g <= s || g > st.query_sets.upper(1) || used[static_cast<std::size_t>(g)]) return false;
      t.set = true;
      if (!add_set(st, g, loaded, used, t.index)) return false;
    } else if (!add_cond(st, e, loaded, t.index)) {
      return false;
    }
    terms_[first + k] = t;
    if (i < m) {
      const int conn = st.query_terms(i + 1, s);
      if (conn != kAnd && conn != kOr) return false;
      ors_[first + k] = conn == kOr ? 1 : 0;
    }
  }
  return true;
}

bool QueryPlan::source(const CommonState& st, int kind, int ref, int len, int loaded, Source& out) {
  if (len < 0) return false;
  if (kind == kConstant) {
    const std::string& v = st.query_values;
    if (ref < 1) return false;
    const auto start = static_cast<std::size_t>(ref - 1);
    const std::string_view text =
        start >= v.size() ? std::string_view() : std::string_view(v).substr(start, static_cast<std::size_t>(len));
    out.field = false;
    out.at = consts_.size();
    out.len = text.size();
    consts_.insert(consts_.end(), text.begin(), text.end());
    return true;
  }
  // Only the fields the pass loads from dat_rec are known from the record.
  if (!st.field_value.contains(ref) || ref > loaded || ref > st.field_attr.upper(1)) return false;
  const int pos = st.field_attr(5, ref), flen = st.field_attr(3, ref);
  out.field = true;
  out.at = pos >= 1 ? static_cast<std::size_t>(pos - 1) : 0;
  out.len = pos < 1 || flen <= 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(flen), static_cast<std::size_t>(len));
  return true;
}

int QueryPlan::number_slot(const Source& s) {
  for (std::size_t k = 0; k < numbers_.size(); ++k)
    if (numbers_[k].at == s.at && numbers_[k].len == s.len && numbers_[k].caps == s.caps) return static_cast<int>(k);
  if (numbers_.size() == kCachedNumbers) return -1;
  numbers_.push_back(NumberSlot{s.at, s.len, s.caps});
  return static_cast<int>(numbers_.size() - 1);
}

// Condition c, with the same cases as judge_record: a text field against a
// constant or another field, a numeric field against a number, a constant
// against a text field (the constant translated too), a constant against a
// numeric field (both as numbers, translated).
bool QueryPlan::add_cond(const CommonState& st, int c, int loaded, std::size_t& out) {
  if (!st.query_conds.contains(7, c)) return false;
  const auto row = [&](int k) { return static_cast<int>(st.query_conds(k, c)); };
  const int lkind = row(1), rkind = row(5), op = row(4);
  auto valid_kind = [](int k) { return k == kTextField || k == kNumberField || k == kConstant; };
  if (!valid_kind(lkind) || !valid_kind(rkind) || (lkind == kConstant && rkind == kConstant) || op < 1 || op > 6)
    return false;
  Cond cond;
  cond.op = op;
  cond.scan = st.query_flags.contains(c) && st.query_flags(c) == 1;
  if (!source(st, lkind, row(2), row(3), loaded, cond.l) || !source(st, rkind, row(6), row(7), loaded, cond.r))
    return false;
  const auto translate = [&](Source& s) {
    for (std::size_t i = 0; i < s.len; ++i) consts_[s.at + i] = caps_[consts_[s.at + i]];
  };
  const auto parse = [&](Source& s, bool caps) {
    s.caps = caps;
    if (s.field) {
      s.number = number_slot(s);
    } else {
      const std::string_view text(reinterpret_cast<const char*>(consts_.data() + s.at), s.len);
      s.value = query_detail::number_of(text, caps ? &caps_ : nullptr);
    }
  };
  if (lkind == kTextField) {
    cond.l.caps = true;
    if (rkind == kConstant) {
      cond.kind = Kind::text_const;
      cond.wild = 2;
    } else {
      cond.kind = Kind::text;
      cond.r.caps = true;
    }
  } else if (lkind == kNumberField) {
    cond.kind = Kind::number;
    parse(cond.l, false);
    parse(cond.r, false);
  } else if (rkind == kTextField) {
    cond.kind = Kind::text_const;
    cond.wild = 1;
    translate(cond.l);
    cond.r.caps = true;
  } else {
    cond.kind = Kind::number;
    parse(cond.l, true);
    parse(cond.r, true);
  }
  if (cond.kind == Kind::text_const) {
    // In place when no date can be turned and, for a substring search, no
    // wildcard fills the text searched for.
    const std::size_t n = std::min(cond.l.len, cond.r.len);
    const Source& k = cond.wild == 1 ? cond.l : cond.r;
    const bool wild = std::find(consts_.begin() + static_cast<std::ptrdiff_t>(k.at),
                                consts_.begin() + static_cast<std::ptrdiff_t>(k.at + n), '*') !=
                      consts_.begin() + static_cast<std::ptrdiff_t>(k.at + n);
    const bool search = cond.scan && (op == 1 || op == 6);
    cond.fast = !cond.scan ? n != 8 && n != 10 : !search || (cond.wild == 2 && !wild);
  }
  out = conds_.size();
  conds_.push_back(cond);
  return true;
}

std::string_view QueryPlan::text(const Source& s, Record& rec) const {
  if (!s.field) return std::string_view(reinterpret_cast<const char*>(consts_.data() + s.at), s.len);
  if (s.at + s.len <= rec.bytes.size()) return rec.bytes.substr(s.at, s.len);
  rec.pad.assign(s.at < rec.bytes.size() ? rec.bytes.substr(s.at) : std::string_view());
  rec.pad.resize(s.len, ' ');
  return rec.pad;
}

double QueryPlan::number(const Source& s, Record& rec) const {
  if (!s.field) return s.value;
  const auto bit = s.number >= 0 ? std::uint32_t{1} << s.number : 0;
  if (bit != 0 && (rec.parsed & bit) != 0) return rec.numbers[static_cast<std::size_t>(s.number)];
  const double v = query_detail::number_of(text(s, rec), s.caps ? &caps_ : nullptr);
  if (bit != 0) {
    rec.numbers[static_cast<std::size_t>(s.number)] = v;
    rec.parsed |= bit;
  }
  return v;
}

bool QueryPlan::eval_cond(const Cond& c, Record& rec) const {
  if (c.kind == Kind::number) return query_detail::compare_numbers(number(c.l, rec), number(c.r, rec), c.op, tolerance_);
  const Source& f = c.wild == 1 ? c.r : c.l;  // the field of a text against a constant
  if (c.fast && f.at + f.len <= rec.bytes.size()) {
    const auto* field = reinterpret_cast<const unsigned char*>(rec.bytes.data() + f.at);
    const unsigned char* k = consts_.data() + (c.wild == 1 ? c.l.at : c.r.at);
    const std::size_t n = std::min(c.l.len, c.r.len);
    if (c.scan && (c.op == 1 || c.op == 6)) {
      rec.l.set(text(c.l, rec), &caps_);
      const bool found = query_detail::occurs(rec.l, k, n);
      return c.op == 1 ? found : !found;
    }
    int cmp = 0;
    for (std::size_t i = 0; i < n && cmp == 0; ++i) {
      const unsigned char a = caps_[field[i]];
      const unsigned char b = k[i] == '*' ? a : k[i];
      cmp = c.wild == 1 ? int{b} - int{a} : int{a} - int{b};
    }
    switch (c.op) {
      case 1: return cmp == 0;
      case 2: return cmp < 0;
      case 3: return cmp <= 0;
      case 4: return cmp > 0;
      case 5: return cmp >= 0;
      default: return cmp != 0;
    }
  }
  rec.l.set(text(c.l, rec), c.l.caps ? &caps_ : nullptr);
  rec.r.set(text(c.r, rec), c.r.caps ? &caps_ : nullptr);
  return query_detail::compare_text(rec.l, rec.r, c.wild, c.scan, c.op, *rec.today);
}

// A set's value: its AND chains joined by OR, each chain ending at its
// first false operand and the set at its first true chain.
bool QueryPlan::eval_set(std::size_t s, Record& rec) const {
  const Set& set = sets_[s];
  if (set.count == 0) return false;
  bool chain = true;
  for (std::size_t k = 0; k < set.count; ++k) {
    if (k > 0 && ors_[set.first + k - 1] != 0) {
      if (chain) return true;
      chain = true;
    }
    if (!chain) continue;
    const Term& t = terms_[set.first + k];
    chain = t.set ? eval_set(t.index, rec) : eval_cond(conds_[t.index], rec);
  }
  return chain;
}

int QueryPlan::judge(const CommonState& st, const TodaySource& today) const {
  Record rec;
  rec.bytes = st.dat_rec;
  rec.today = &today;
  return eval_set(0, rec) ? 1 : 0;
}

}  // namespace zel
