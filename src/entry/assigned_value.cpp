// Assigned and computed values of a field during form entry.

#include "entry/assigned_value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "entry/entry_session.h"
#include "shared/eval/compute_eval.h"
#include "shared/state/convert.h"
#include "shared/screen/view_display.h"

namespace zel {

std::string plain_decimal(std::string_view printed) {
  const auto d = printed.find_first_of("DE");
  if (d == std::string_view::npos) return std::string(printed);
  std::string sign(printed.substr(0, 1));
  std::string_view mant = printed.substr(1, d - 1);
  const int exp = std::atoi(std::string(printed.substr(d + 1)).c_str());
  std::string digits;
  int before = 0;  // digits before the point
  bool point = false;
  for (char c : mant) {
    if (c == '.') {
      point = true;
    } else {
      digits.push_back(c);
      if (!point) ++before;
    }
  }
  const int p = before + exp;
  const int n = static_cast<int>(digits.size());
  std::string out;
  if (p >= n)
    out = digits + std::string(static_cast<std::size_t>(p - n), '0');
  else if (p <= 0)
    out = "." + std::string(static_cast<std::size_t>(-p), '0') + digits;
  else
    out = digits.substr(0, static_cast<std::size_t>(p)) + "." + digits.substr(static_cast<std::size_t>(p));
  return sign + out;
}

std::string computed_number_text(double value, int len, bool integer) {
  if (integer) value = std::trunc(value);
  std::string printed = plain_decimal(double_text(value));
  auto point = printed.find('.');
  const auto n = static_cast<std::size_t>(std::max(len, 0));
  // A result with more decimals than the field holds is rounded to the
  // decimals that fit: cutting would turn 12 x 47.37 (568.4399999999999 as
  // a double) into 568.439999.
  if (printed.size() - 1 > n && point != std::string::npos && static_cast<int>(point) <= len) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", len - static_cast<int>(point), value);
    std::string fixed = buf;
    // Only the zeros after a decimal point are dropped: a result rounded to
    // a whole number keeps its own (120.3 in four places is "120").
    if (fixed.find('.') != std::string::npos) {
      while (fixed.back() == '0') fixed.pop_back();
      if (fixed.back() == '.') fixed.pop_back();
    }
    const bool negative = fixed[0] == '-';
    if (negative) fixed.erase(0, 1);
    if (fixed.rfind("0.", 0) == 0) fixed.erase(0, 1);  // no "0" before the point
    if (fixed.empty()) fixed = "0";
    printed = (negative && fixed != "0" ? "-" : " ") + fixed;
    point = printed.find('.');
  }
  std::string text = printed[0] == ' ' ? printed.substr(1) : printed;
  if (text.size() > n) {
    if (point != std::string::npos && static_cast<int>(point) + 1 <= len + 1)
      text.resize(n);
    else
      text.assign(n, '*');
  }
  text.resize(n, ' ');
  return text;
}

std::string computed_date_text(std::string_view date, int len) {
  std::string text(date);
  if (len == 8 && text.size() >= 8) text = text.substr(0, 6) + text.substr(text.size() - 2);
  text.resize(static_cast<std::size_t>(std::max(len, 0)), ' ');
  return text;
}

namespace {

// The text of statement stretch start..end (1-based, inclusive) in a blank
// field of len characters.
std::string literal(const std::string& stmt, int start, int end, int len) {
  std::string v;
  if (start >= 1 && end >= start && static_cast<std::size_t>(start) <= stmt.size())
    v = stmt.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(end - start + 1));
  v.resize(static_cast<std::size_t>(std::max(len, 0)), ' ');
  return v;
}

}  // namespace

AssignedValue EntrySession::assigned_value(int f) {
  const int len = field_len(f);
  const int desc = st.stmt_desc(3, 1, f);
  AssignedValue out;
  if (desc >= 1000) {
    // A field with the copy mark starts from its previous value: the one
    // stored or loaded last while a shown record is updated.
    if (st.field_attr(attr::kCopy, f) == 1)
      st.field_value(f) = upd.update_mode == 1 && upd.rebuild_entry == 0 ? upd.kept_value(f) : std::string();
    const ComputeValue r = evaluate_compute(host, desc - 1000, f);
    compute_error = r.error;
    out.error = r.error;
    if (st.field_attr(attr::kStmtKind, f) == stmt_kind::kComputeDate || !r.text.empty()) {
      out.value = computed_date_text(r.text, len);
    } else {
      out.value = computed_number_text(r.value, len, first_mask_class(st, f) == 'I');
    }
    return out;
  }
  const std::string& stmt = st.field_stmt(f);
  if (desc == 3 || desc == assign_mode) {
    if (st.stmt_desc(1, 1, f) == -1) {
      const std::string today = host.clock().today_text();  // MM-DD-YYYY
      out.value = len == 10 ? today : today.substr(0, 6) + today.substr(8, 2);
      out.value.resize(static_cast<std::size_t>(len), ' ');
    } else {
      out.value = literal(stmt, st.stmt_desc(1, 1, f), st.stmt_desc(2, 1, f), len);
    }
    return out;
  }
  const int else_start = st.stmt_desc(1, 2, f);
  if (else_start == 0) {
    out.how = Assigned::typed;
  } else if (else_start == -1) {
    // ELSE SKIP: an update keeps the value; a new record leaves the field
    // empty unless it is indexed, which must be typed.
    if (upd.update_mode == 1)
      out.how = Assigned::kept;
    else if (is_indexed(f))
      out.how = Assigned::typed;
    else
      out.value.assign(static_cast<std::size_t>(len), ' ');
  } else {
    out.value = literal(stmt, else_start, st.stmt_desc(2, 2, f), len);
  }
  return out;
}

}  // namespace zel
