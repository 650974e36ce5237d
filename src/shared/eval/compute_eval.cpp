#include "shared/eval/compute_eval.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "shared/state/convert.h"
#include "shared/state/dates.h"
#include "shared/state/host.h"

namespace zel {

namespace {

const char* const kNoDate = "**/**/****";

// The value of a set, or of one operand: a number, or a day number.
struct Term {
  double v = 0;
  bool date = false;
};

class Evaluator {
 public:
  Evaluator(const CommonState& st, int n, const Date& today, const FieldNumber& field_number)
      : st_(st), n_(n), today_(today), field_number_(field_number) {}

  // The value of set 1 after all sets; false when a date is wrong or an
  // operation is not allowed on a date.
  bool run(Term& result) {
    int top = 0;
    for (int s = st_.compute_count.upper(0); s >= 1 && top == 0; --s)
      if (st_.compute_count(s, n_) > 0) top = s;
    sets_.assign(static_cast<std::size_t>(top) + 1, Term{});
    for (int s = top; s >= 1; --s) {
      Term acc;
      const int count = st_.compute_count(s, n_);
      for (int k = 1; k <= count; k += 2) {
        const int op = k == 1 ? 1 : st_.compute_code(k - 1, s, n_);
        Term x;
        if (!operand(st_.compute_code(k, s, n_), s, top, x) || !apply(acc, op, x)) return false;
      }
      sets_[static_cast<std::size_t>(s)] = acc;
    }
    result = top > 0 ? sets_[1] : Term{};
    return !result.date || in_range(result.v);
  }

  char separator() const { return separator_ ? separator_ : '/'; }

 private:
  bool operand(int term, int s, int top, Term& x) {
    if (term < 0) {
      if (-term <= s || -term > top) return false;  // a set is ready only once evaluated
      x = sets_[static_cast<std::size_t>(-term)];
      return true;
    }
    const int field = st_.compute_ref(1, term, n_);
    const int len = st_.compute_ref(2, term, n_);
    if (len == 0) return field_operand(field, x);
    const std::string& text = st_.compute_text(n_);
    if (field < 1 || static_cast<std::size_t>(field - 1 + len) > text.size()) return false;
    const std::string_view literal = std::string_view(text).substr(static_cast<std::size_t>(field - 1),
                                                                   static_cast<std::size_t>(len));
    if (literal[0] == '\'') return date_operand(literal.substr(1, literal.size() >= 12 ? 10 : 8), x);
    x = Term{text_value(literal), false};
    return true;
  }

  // A field reference; a negative number is the field with a minus sign.
  bool field_operand(int ref, Term& x) {
    const int f = std::abs(ref);
    if (f < 1 || f > st_.field_count) return false;
    if (st_.field_attr(17, f) >= 11) {
      if (ref < 0) return false;
      // A date of eight characters may stand in a field of ten.
      std::string_view value = st_.field_value(f);
      value = value.substr(0, std::min<std::size_t>(value.size(), static_cast<std::size_t>(st_.field_attr(3, f))));
      while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
      return date_operand(value, x);
    }
    const double v = field_number_ ? field_number_(f) : text_value(st_.field_value(f));
    x = Term{ref < 0 ? -v : v, false};
    return true;
  }

  // A date text of month, day and year ("MM" for today); a two-digit year
  // gets its century.
  bool date_operand(std::string_view text, Term& x) {
    Date d = today_;
    if (text.substr(0, 2) != "MM") {
      const std::optional<Date> read = read_date_text(text);
      if (!read) return false;
      d = *read;
      if (d.month == 0) d.day = d.month = 1;
      if (d.day == 0) d.day = 1;
    }
    if (separator_ == 0 && text.size() > 2) separator_ = text[2];
    if (d.year < kFirstDateYear || d.year > kLastDateYear || d.month > 12) return false;
    const long day = day_number(d);
    const Date back = date_of_day(day);
    if (back.month != d.month || back.day != d.day || back.year != d.year) return false;
    x = Term{static_cast<double>(day), true};
    return true;
  }

  static bool in_range(double day) {
    return day >= static_cast<double>(day_number(Date{1, 1, kFirstDateYear})) &&
           day <= static_cast<double>(day_number(Date{12, 31, kLastDateYear}));
  }

  // Applies operator `op` with operand x to the accumulator.
  bool apply(Term& acc, int op, const Term& x) const {
    if (acc.date || x.date) {
      // Days are whole: a number joins a date rounded.
      const double days = std::round(acc.date ? x.v : acc.v);
      if (acc.date && x.date) {
        if (op != 2) return false;
        acc = Term{acc.v - x.v, false};
      } else if (acc.date) {
        if (op != 1 && op != 2) return false;
        acc.v += op == 1 ? days : -days;
      } else {
        if (op != 1) return false;
        acc = Term{days + x.v, true};
      }
      return true;
    }
    switch (op) {
      case 1: acc.v += x.v; break;
      case 2: acc.v -= x.v; break;
      case 3: acc.v *= x.v; break;
      case 4: acc.v = std::fabs(x.v) < st_.num_tolerance ? 0 : acc.v / x.v; break;
      case 5: acc.v = std::pow(acc.v, x.v); break;
      case 6: if (x.v > acc.v) acc.v = x.v; break;
      case 7: if (x.v < acc.v) acc.v = x.v; break;
      default: return false;
    }
    return true;
  }

  const CommonState& st_;
  const int n_;
  const Date today_;
  const FieldNumber& field_number_;
  std::vector<Term> sets_;
  char separator_ = 0;  // of the first date met
};

}  // namespace

ComputeValue evaluate_compute(const CommonState& st, int n, int f, const Date& today,
                              const FieldNumber& field_number) {
  Evaluator evaluator(st, n, today, field_number);
  Term result;
  const bool ok = evaluator.run(result);
  const bool date_field = st.field_attr.contains(17, f) && st.field_attr(17, f) == 12;
  ComputeValue out;
  if (!ok) {
    // A wrong date or a forbidden date operation: marked in editor mode 0.
    out.error = st.state_code == 0;
    if (date_field) out.text = kNoDate;
    return out;
  }
  out.value = result.v;
  out.is_date = result.date;
  if (date_field != result.date) {
    out.text = kNoDate;
    out.error = true;
  } else if (result.date) {
    out.text = date_text(date_of_day(static_cast<long>(result.v)), evaluator.separator());
  } else if (!std::isfinite(result.v)) {
    out.value = 0;
    out.error = true;
  }
  return out;
}

ComputeValue evaluate_compute(Host& host, int n, int f) {
  return evaluate_compute(host.state(), n, f, host.clock().today());
}

}  // namespace zel
