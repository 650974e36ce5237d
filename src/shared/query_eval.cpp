#include "shared/query_eval.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "shared/common_state.h"
#include "shared/convert.h"
#include "shared/host.h"
#include "shared/screen_frame.h"

namespace zel {

namespace {

constexpr int kAnd = 11;
constexpr int kOr = 12;
constexpr int kTextField = 1;
constexpr int kNumberField = 2;
constexpr int kConstant = 4;

using Table = std::array<unsigned char, 256>;

// The capitals table built from xlat_from / xlat_to: a character found in
// xlat_from becomes its partner in xlat_to (the first occurrence counts).
// It is rebuilt only when the translation strings change.
const Table& capitals(const CommonState& st) {
  struct Cache {
    bool ready = false;
    std::string from, to;
    Table table{};
  };
  thread_local Cache cache;
  if (!cache.ready || cache.from != st.xlat_from || cache.to != st.xlat_to) {
    cache.from = st.xlat_from;
    cache.to = st.xlat_to;
    for (int c = 0; c < 256; ++c) cache.table[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c);
    for (std::size_t i = cache.from.size(); i-- > 0;) {
      auto c = static_cast<unsigned char>(cache.from[i]);
      cache.table[c] = i < cache.to.size() ? static_cast<unsigned char>(cache.to[i]) : c;
    }
    cache.ready = true;
  }
  return cache.table;
}

// The text of one operand, copied so that wildcards and dates can be
// applied to it; short texts stay in place, longer ones go to the heap.
class Operand {
 public:
  Operand() = default;
  Operand(const Operand&) = delete;
  Operand& operator=(const Operand&) = delete;

  void set(std::string_view src, const Table* table) {
    n_ = src.size();
    if (n_ <= small_.size()) {
      p_ = small_.data();
    } else {
      big_.resize(n_);
      p_ = big_.data();
    }
    // Through local pointers: a store through a character pointer could
    // otherwise change p_ and n_, which would be read again per character.
    unsigned char* out = p_;
    const std::size_t n = n_;
    const auto* in = reinterpret_cast<const unsigned char*>(src.data());
    if (table == nullptr) {
      if (n > 0) std::memcpy(out, in, n);
    } else {
      const unsigned char* t = table->data();
      for (std::size_t i = 0; i < n; ++i) out[i] = t[in[i]];
    }
  }
  unsigned char* data() { return p_; }
  const unsigned char* data() const { return p_; }
  std::size_t size() const { return n_; }
  unsigned char& operator[](std::size_t i) { return p_[i]; }
  unsigned char operator[](std::size_t i) const { return p_[i]; }
  void shrink(std::size_t n) { n_ = n; }

 private:
  std::array<unsigned char, 96> small_;  // only the first n_ bytes are ever read
  std::vector<unsigned char> big_;
  unsigned char* p_ = small_.data();
  std::size_t n_ = 0;
};

// The numeric value of a text as the number written at its start: blanks
// are ignored wherever they stand, then a sign, digits with at most one
// point, and an exponent (E or D with a signed whole number). The same rule
// as text_value, without allocating for texts of ordinary length.
double number_of(std::string_view text, const Table* table) {
  std::array<char, 128> s;  // the text without blanks
  std::size_t n = 0;
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (table != nullptr) c = (*table)[c];
    if (c == ' ') continue;
    if (n == s.size()) {
      std::string all(text);
      if (table != nullptr)
        for (char& a : all) a = static_cast<char>((*table)[static_cast<unsigned char>(a)]);
      return text_value(all);
    }
    s[n++] = static_cast<char>(c);
  }
  std::array<char, 140> clean;
  std::size_t k = 0;
  std::size_t i = 0;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    clean[k++] = s[i++];
  }
  bool point = false;
  int digits = 0;
  int decimals = 0;
  std::uint64_t mantissa = 0;
  for (; i < n; ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      ++digits;
      if (point) ++decimals;
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    clean[k++] = c;
  }
  if (digits == 0) return 0;
  bool exponent = false;
  if (i < n && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    std::size_t mark = k;
    clean[k++] = 'e';
    std::size_t j = i + 1;
    if (j < n && (s[j] == '+' || s[j] == '-')) clean[k++] = s[j++];
    std::size_t exp_digits = 0;
    for (; j < n && s[j] >= '0' && s[j] <= '9'; ++j, ++exp_digits) clean[k++] = s[j];
    if (exp_digits == 0) k = mark;
    exponent = exp_digits > 0;
  }
  // Up to 15 digits and no exponent: the mantissa and the power of ten are
  // exact doubles, so one division gives the correctly rounded value.
  if (!exponent && digits <= 15) {
    static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double v = static_cast<double>(mantissa) / kTens[decimals];
    return negative ? -v : v;
  }
  clean[k] = '\0';
  return std::strtod(clean.data(), nullptr);
}

bool two_in(const unsigned char* p, const char* low, const char* high) {
  return std::memcmp(p, low, 2) >= 0 && std::memcmp(p, high, 2) <= 0;
}

// A text in one of the forms MM-DD-YY, MM/DD/YY, MM-DD-YYYY, MM/DD/YYYY
// (or the placeholder itself).
bool date_like(const Operand& x) {
  const unsigned char sep = x[2];
  if ((sep != '-' && sep != '/') || x[5] != sep) return false;
  const bool month = std::memcmp(x.data(), "MM", 2) == 0 || two_in(x.data(), "01", "12");
  const bool day = std::memcmp(x.data() + 3, "DD", 2) == 0 || two_in(x.data() + 3, "01", "31");
  return month && day;
}

// Rewrites a date text as year, month, day; the placeholder becomes today.
void turn(Operand& x, std::size_t width, const TodaySource& today) {
  std::array<unsigned char, 8> out{};
  std::memcpy(out.data(), x.data() + 6, width);
  std::memcpy(out.data() + width, x.data(), 2);
  std::memcpy(out.data() + width + 2, x.data() + 3, 2);
  if (std::memcmp(out.data() + width - 2, "YYMMDD", 6) == 0) {
    const Date d = today.get();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", ((d.year % 10000) + 10000) % 10000, d.month % 100, d.day % 100);
    std::memcpy(out.data(), buf + (4 - width), width + 4);
  }
  std::memcpy(x.data(), out.data(), width + 4);
  x.shrink(width + 4);
}

// Date turn-around on both texts together; n becomes the turned length.
void turn_dates(Operand& l, Operand& r, std::size_t& n, const TodaySource& today) {
  if (!date_like(l) || !date_like(r)) return;
  const std::size_t wl = l.size() == 10 ? 4 : 2;
  const std::size_t wr = r.size() == 10 ? 4 : 2;
  if (wl != wr) return;
  turn(l, wl, today);
  turn(r, wr, today);
  n = wl + 4;
}

bool occurs(const Operand& hay, const unsigned char* needle, std::size_t n) {
  if (n == 0) return true;
  if (n > hay.size()) return false;
  const unsigned char* end = hay.data() + hay.size() - n + 1;
  for (const unsigned char* p = hay.data(); p < end; ++p) {
    p = static_cast<const unsigned char*>(std::memchr(p, needle[0], static_cast<std::size_t>(end - p)));
    if (p == nullptr) return false;
    if (std::memcmp(p, needle, n) == 0) return true;
  }
  return false;
}

// w: 0 no wildcards, 1 the left operand is the constant, 2 the right one.
bool compare_text(Operand& l, Operand& r, int w, bool scan, int op, const TodaySource& today) {
  std::size_t n = std::min(l.size(), r.size());
  if (w == 1) {
    for (std::size_t i = 0; i < n; ++i)
      if (l[i] == '*') l[i] = r[i];
  } else if (w == 2) {
    for (std::size_t i = 0; i < n; ++i)
      if (r[i] == '*') r[i] = l[i];
  }
  if (!scan && (n == 8 || n == 10)) turn_dates(l, r, n, today);
  if (op == 1 && scan) return occurs(l, r.data(), n);
  if (op == 6 && scan) return !occurs(l, r.data(), n);
  const int cmp = n == 0 ? 0 : std::memcmp(l.data(), r.data(), n);
  switch (op) {
    case 1: return cmp == 0;
    case 2: return cmp < 0;
    case 3: return cmp <= 0;
    case 4: return cmp > 0;
    case 5: return cmp >= 0;
    default: return cmp != 0;
  }
}

bool compare_numbers(double a, double b, int op, double tolerance) {
  switch (op) {
    case 1: return std::fabs(a - b) < tolerance;
    case 2: return a < b;
    case 3: return a <= b;
    case 4: return a > b;
    case 5: return a >= b;
    default: return std::fabs(a - b) >= tolerance;
  }
}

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
        if (i == m) {
          value = v;
          step = Step::kFinish;
          break;
        }
        const int conn = terms(i + 1, s);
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
  if (v.bug_set > 0) {
    show_message(host, "47-QUERY BUG " + int_print(v.bug_set));
    error = true;
    return 0;
  }
  return v.result;
}

}  // namespace zel
