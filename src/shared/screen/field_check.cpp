// The field check: a typed value against the field's edit mask, its lookup
// and its list of allowed values (declared in view_display.h).

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "shared/state/convert.h"
#include "shared/state/dates.h"
#include "shared/screen/field_colour.h"
#include "shared/state/host.h"
#include "shared/screen/line_editor.h"
#include "shared/screen/view_display.h"

namespace zel {

bool lookup_check_passes(Host&, int, std::string_view) { return true; }

namespace {

constexpr Colour kBlink{31, 0};  // blinking bright white

// `numeric`: cls is one of the numeric classes.
bool class_accepts(bool numeric, char cls, unsigned char c) {
  const bool digit = c >= '0' && c <= '9';
  const bool letter = c >= 'A' && c <= 'Z';
  if (numeric) return digit || c == '+' || c == '-' || c == ' ' || (c == '.' && cls != 'I');
  switch (cls) {
    case 'L': return true;
    case 'A': return c == ' ' || letter;
    case 'N': return digit;
    case 'B': return c == ' ' || letter || digit;
    default: return false;
  }
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool date_shaped(std::string_view s) {
  return (s[2] == '-' || s[2] == '/') && (s[5] == '-' || s[5] == '/');
}

// One item of a list compared with the value (m characters of it are
// significant; n were typed).
struct ListMatch {
  const CommonState& st;
  std::string value;  // capitals, m characters
  int n;
  bool numeric;
  bool date_field;

  bool single(std::string_view item) const {
    if (numeric) {
      const double d = std::fabs(text_value(value) - text_value(item));
      return d == 0 || d < st.num_tolerance;
    }
    // On a date field a single item holding letters is the date format:
    // any valid date (checked before) matches it.
    if (date_field && std::any_of(item.begin(), item.end(), [](char c) { return c == 'M' || c == 'D' || c == 'Y'; }))
      return true;
    // A two-digit year typed into a field of long dates names the same day.
    if (date_field && n == 8 && item.size() == 10 && date_shaped(item) && item.find('*') == std::string_view::npos)
      return date_order_key(value.substr(0, 8)) == date_order_key(item);
    const std::string it = upper(item);
    for (std::size_t i = 0; i < value.size(); ++i)
      if (it[i] != '*' && it[i] != value[i]) return false;
    return true;
  }

  bool range(std::string_view low, std::string_view high) const {
    if (numeric) {
      const double v = text_value(value), lo = text_value(low), hi = text_value(high);
      return (lo <= v && v <= hi) || std::fabs(v - lo) < st.num_tolerance || std::fabs(v - hi) < st.num_tolerance;
    }
    // A whole date typed, with a year of two or four digits, is compared
    // with date bounds in calendar order.
    const std::size_t len = low.size();
    if ((len == 8 || len == 10) && (n == 8 || n == 10) && n <= static_cast<int>(len) && date_shaped(low)) {
      const std::string typed = value.substr(0, static_cast<std::size_t>(n));
      if (!date_is_valid(typed)) return false;
      const std::string k = date_order_key(typed);
      return date_order_key(low) <= k && k <= date_order_key(high);
    }
    // "*" in a bound stands for the lowest or the highest character.
    std::string lo = upper(low), hi = upper(high);
    std::replace(lo.begin(), lo.end(), '*', '\0');
    std::replace(hi.begin(), hi.end(), '*', '\xff');
    lo.resize(value.size());
    hi.resize(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
      const auto c = static_cast<unsigned char>(value[i]);
      if (c == ' ') continue;
      if (c < static_cast<unsigned char>(lo[i]) || c > static_cast<unsigned char>(hi[i])) return false;
    }
    return lo <= value && value <= hi;
  }
};

// Walks the items of the statement: "/" separates alternatives, "-" joins
// a low and a high bound. A statement that is not laid out as a list of
// items of the field's length accepts every value.
bool list_accepts(const std::string& stmt, int len, const ListMatch& match) {
  const int total = static_cast<int>(stmt.size());
  const auto item = [&](int p) { return std::string_view(stmt).substr(static_cast<std::size_t>(p), static_cast<std::size_t>(len)); };
  int p = 0;
  while (true) {
    const int remaining = total - p;
    if (remaining <= 0) return false;
    if (remaining < len) return true;
    if (remaining == len) return match.single(item(p));
    const char sep = stmt[static_cast<std::size_t>(p + len)];
    if (sep == '/') {
      if (match.single(item(p))) return true;
      p += len + 1;
    } else if (sep == '-') {
      if (total - (p + len + 1) < len) return true;
      if (match.range(item(p), item(p + len + 1))) return true;
      p += 2 * len + 2;
    } else {
      p += len + 1;
    }
  }
}

}  // namespace

CheckResult check_field(Host& host, int f, std::string_view typed, const CheckInput& in) {
  CommonState& st = host.state();
  Screen& scr = host.screen();
  const int len = std::max<int>(st.field_attr(attr::kLength, f), 0);
  const bool query = st.return_code == 2 || st.return_code == 6 || st.return_code == 7;

  std::string buf(typed.substr(0, static_cast<std::size_t>(len)));
  buf.resize(static_cast<std::size_t>(len), '_');
  const auto underscore = buf.find('_');
  int n = underscore == std::string::npos ? len : static_cast<int>(underscore);
  const std::array<std::uint8_t, 256>& xlat = storage_translation(st);
  for (int i = 0; i < n; ++i) {
    char& c = buf[static_cast<std::size_t>(i)];
    c = static_cast<char>(xlat[static_cast<std::uint8_t>(c)]);
  }

  const auto typed_part = [&] { return buf.substr(0, static_cast<std::size_t>(n)); };
  // A rejected value goes back as typed, with "_" on the untyped rest.
  const auto rejected = [&] {
    if (query) st.upd_value(f) = typed_part();
    std::string back = typed_part();
    back.resize(static_cast<std::size_t>(len), '_');
    return CheckResult{n, back, in.adding ? 2 : 1};
  };
  // The typed text blinks; the untyped rest of the area shows "_" again.
  const auto reject_all = [&] {
    scr.put(in.row, in.column, typed_part(), kBlink);
    set_field_colour(host, f);
    scr.put(in.row, in.column + n, std::string(static_cast<std::size_t>(len - n), '_'), scr.colour());
    scr.set_colour(7, 0);
    return rejected();
  };

  if (in.key_code == key_code::kF6 || n == 0) return CheckResult{n, buf, 0};
  if (!query && st.field_attr(attr::kMustFill, f) == 1 && n < len) return reject_all();

  const char first = first_mask_class(st, f);
  bool marker_zero = false;
  if (!query) {
    n = strip_leading_blanks(st, f, buf, n);
    buf = buf.substr(0, static_cast<std::size_t>(n));
    buf.resize(static_cast<std::size_t>(len), ' ');
    if (n == 0) return CheckResult{0, buf, 0};
    if (buf[0] == '>') {
      marker_zero = first == 'N';
      buf[0] = marker_zero ? '0' : ' ';
    }
  }

  bool numeric = is_numeric_class(st, first);
  if (!st.field_mask(f).empty()) {
    const std::string mask = expand_edit_mask(st, f, static_cast<int>(st.field_mask(f).size()));
    std::vector<int> wrong;
    // A mask holds runs of one class: whether it is numeric is asked once a run.
    char run_cls = 0;
    bool run_numeric = false;
    for (int i = 0; i < n; ++i) {
      const char cls = i < static_cast<int>(mask.size()) ? mask[static_cast<std::size_t>(i)] : 'L';
      if (i == 0 || cls != run_cls) {
        run_cls = cls;
        run_numeric = is_numeric_class(st, cls);
      }
      if (run_numeric) numeric = true;
      const auto c = static_cast<unsigned char>(buf[static_cast<std::size_t>(i)]);
      if (query && c == '*') continue;
      if (!class_accepts(run_numeric, cls, c)) wrong.push_back(i);
    }
    if (!wrong.empty()) {
      for (int i : wrong) scr.put(in.row, in.column + i, buf.substr(static_cast<std::size_t>(i), 1), kBlink);
      return rejected();
    }
  }
  if (marker_zero) buf[0] = ' ';

  const int lookup_kind = st.stmt_desc(3, 2, f);
  const int assign_mode = st.stmt_desc(3, 1, f);
  if (query && (lookup_kind == 5 || lookup_kind == 6 || (assign_mode >= 1 && assign_mode <= 3)))
    return CheckResult{n, buf, 0};
  if (!query && lookup_kind == 5 && !in.lookup(host, f, typed_part())) return reject_all();

  if (numeric) {
    const auto begin = buf.find_first_not_of(' ');
    int signs = 0, points = 0;
    for (int i = 0; i < n; ++i) {
      char& c = buf[static_cast<std::size_t>(i)];
      if (c == ' ' && begin != std::string::npos && static_cast<std::size_t>(i) > begin) c = '0';
      if (c == '+' || c == '-') ++signs;
      if (c == '.') ++points;
    }
    if (signs > 1 || points > 1) return reject_all();
  }

  // In query mode a value with "*" is taken as it stands.
  const int m = query ? n : len;
  if (query && buf.substr(0, static_cast<std::size_t>(m)).find('*') != std::string::npos) return CheckResult{n, buf, 0};
  // A date field's date must name a day, also when the field carries a
  // statement (an ASSIGN ON-ADD leaves the date to be typed on updates).
  const bool date_field = st.field_attr(attr::kStmtKind, f) == stmt_kind::kDate;
  if (date_field && !date_is_valid(typed_part())) return reject_all();
  // Only a plain field's text is a list of allowed values; a statement is not.
  const std::string& stmt = st.field_stmt(f);
  if (!stmt.empty() && statement_keyword(stmt) == Statement::kNone &&
      !list_accepts(stmt, len, ListMatch{st, upper(buf.substr(0, static_cast<std::size_t>(m))), n, numeric, date_field}))
    return reject_all();

  // A two-digit year typed into a field of long dates gets its century, so
  // that the field holds a whole date ("06/15/55" is kept as 06/15/1955);
  // the area shows the value kept.
  if (!query && date_field && len == 10 && n == 8) {
    buf = buf.substr(0, 6) + century_of(buf.substr(6, 2)) + buf.substr(6, 2);
    n = 10;
    set_field_colour(host, f);
    scr.put(in.row, in.column, buf, scr.colour());
    scr.set_colour(7, 0);
  }
  return CheckResult{n, buf, 0};
}

}  // namespace zel
