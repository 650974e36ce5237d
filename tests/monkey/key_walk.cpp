#include "key_walk.h"

namespace zel {

const char* const kLeaveZel =
    "{F3}{F3}{F3}{F3}{F3}8{F3}{F3}{F3}{F3}{F3}8{F3}{F3}{F3}{F3}{F3}8{F3}{F3}{F3}{F3}{F3}8";

namespace {

// A small generator of its own, so that a seed gives the same walk with
// every standard library.
class Dice {
 public:
  explicit Dice(std::uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  std::uint64_t next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    return s_;
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  bool chance(int percent) { return below(100) < percent; }
  template <class T, std::size_t N>
  const T& pick(const T (&items)[N]) {
    return items[below(static_cast<int>(N))];
  }

 private:
  std::uint64_t s_;
};

const char* const kViews[] = {"CUST", "CUSTALT", "ORDERS", "cust", "orders", "NOPE", "MONTHLY", "CUST.SCR",
                              "../CUST", "", "L", "S"};
const char* const kAccess[] = {"DEMO", "VIEW", "demo", "view", "NOBODY", ""};
const char* const kKeys[] = {"{ENTER}", "{ESC}", "{BS}", "{TAB}", "{UP}", "{DOWN}", "{LEFT}", "{RIGHT}",
                             "{HOME}", "{END}", "{PGUP}", "{PGDN}", "{INS}", "{DEL}", "{F1}", "{F2}",
                             "{F3}", "{F4}", "{F5}", "{F6}", "{F7}", "{F8}", "{F9}", "{F10}", "{ALT-F4}"};
// The codes of the menus: ZELTOP and ZELHUB digits, the entry menu, the
// cancel menu, the ZELASK menus and the one-key answers.
const char* const kCodes[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "A", "F", "U", "C", "I",
                              "D", "N", "R", "S", "X", "O", "B", "E", "Q", "L", "T", "G", "K", "P", "V",
                              "Y", "N", "M", "H", "W", "a", "f", "n", "y", " "};
const char* const kQueries[] = {"#1>10100", "#10=A", "#5=S* AND #10<>C", "#8>3000 OR #6=TX", "#1=",
                                "( #2=ABC  OR  #3<>#4 ) AND #6<200", "#99=1", "#1>=10100 AND #1<10150",
                                "#7=O", "((", "#", "#3=#3", "#1>0", "#1<10150"};
const char* const kCustomers[] = {"10101", "10102", "10106", "10150", "10204", "10300", "00001", "99999"};
const char* const kOrders[] = {"500101", "500104", "500158", "600001", "999999"};

std::string text(Dice& d, int max_len) {
  static const std::string chars =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,-/*#=<>()_$&'\"+:;?!@%!*";
  std::string out;
  for (int i = 1 + d.below(max_len); i > 0; --i) {
    const char c = chars[static_cast<std::size_t>(d.below(static_cast<int>(chars.size())))];
    out += c;
  }
  if (d.chance(3)) out += "{{";
  return out;
}

std::string digits(Dice& d, int max_len) {
  std::string out;
  for (int i = 1 + d.below(max_len); i > 0; --i) out += static_cast<char>('0' + d.below(10));
  if (d.chance(20)) out.insert(static_cast<std::size_t>(d.below(static_cast<int>(out.size()) + 1)), ".");
  if (d.chance(10)) out.insert(0, "-");
  return out;
}

std::string two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

std::string date(Dice& d) {
  const int m = d.chance(85) ? 1 + d.below(12) : d.below(100);
  const int day = d.chance(85) ? 1 + d.below(31) : d.below(100);
  std::string y = std::to_string(d.chance(70) ? 1990 + d.below(50) : d.below(10000));
  if (d.chance(25)) y = two(d.below(100));
  const char sep = d.chance(85) ? '/' : '-';
  return two(m) + sep + two(day) + sep + y;
}

// A record operation of the entry menu: find a key and update, copy or
// delete it, or add records.
std::string operation(Dice& d) {
  const std::string key = d.chance(60) ? d.pick(kCustomers) : d.pick(kOrders);
  switch (d.below(6)) {
    case 0: return "F" + key + (d.chance(50) ? "{ENTER}" : "");
    case 1: return "D" + std::string(d.chance(80) ? "Y" : "N");
    case 2: return "U" + std::string(d.chance(50) ? "{ENTER}{ENTER}" : "") + text(d, 8) + "{ENTER}";
    case 3: return "C" + key + (d.chance(50) ? "{ENTER}" : "");
    case 4: return std::string(d.chance(50) ? "A" : "I") + key;
    default: return "N";
  }
}

std::string piece(Dice& d) {
  if (d.chance(25)) return operation(d);
  const int roll = d.below(100);
  const std::string end = d.chance(60) ? "{ENTER}" : "";
  if (roll < 22) return d.pick(kCodes);
  if (roll < 40) return d.pick(kKeys);
  if (roll < 45) return std::string(d.pick(kViews)) + "{ENTER}";
  if (roll < 47) return std::string(d.pick(kAccess)) + "{ENTER}";
  if (roll < 57) return text(d, 14) + end;
  if (roll < 65) return digits(d, 8) + end;
  if (roll < 70) return date(d) + end;
  if (roll < 74) return std::to_string(1 + d.below(12)) + "{ENTER}";  // a field number
  if (roll < 78) return std::string(d.pick(kQueries)) + "{ENTER}";
  if (roll < 84) return std::string(d.pick(kCustomers)) + end;
  if (roll < 88) return std::string(d.pick(kOrders)) + end;
  if (roll < 92) {  // a run of Enter through the fields of a form
    std::string out;
    for (int i = 1 + d.below(10); i > 0; --i) out += "{ENTER}";
    return out;
  }
  if (roll < 96) {  // a customer typed field by field
    return std::string(d.pick(kCustomers)) + text(d, 10) + "{ENTER}" + text(d, 10) + "{ENTER}" + text(d, 8) +
           "{ENTER}TX" + digits(d, 10) + "{ENTER}" + digits(d, 6) + "{ENTER}" + date(d) + "A";
  }
  // an order typed field by field
  return std::string(d.pick(kOrders)) + d.pick(kCustomers) + date(d) + text(d, 12) + "{ENTER}" + digits(d, 3) +
         "{ENTER}" + digits(d, 4) + "{ENTER}" + (d.chance(80) ? "O" : "Z");
}


// The codes of the query and selection menus: options, cancel, output,
// report type, multi-record update, sort order, layout, totals and the
// selection display, with a few that none of them offers.
const char* const kAskCodes[] = {"S", "Q", "C", "L", "T", "G", "K", "D", "P", "B", "V", "R", "O", "X", "F",
                                 "W", "M", "U", "E", "A", "N", "H", "s", "q", "r", "Z", "9", " "};
const char* const kOperators[] = {"=", "<", ">", "<=", "=<", ">=", "=>", "<>", "><", "==", "<<", "=<>", "", "!"};
const char* const kConstants[] = {"10101", "10150", "ABC", "S*", "TX", "O", "0", "-5", "3000.50", "1.2.3",
                                  "'A B'", "'(X)'", "''", "'", "\"Q\"", "12345678901234567", "*", "?"};

// One operand of a condition: a field number (usable or not), a constant or
// a date, now and then with the scan mark before it.
std::string operand(Dice& d) {
  std::string out = d.chance(8) ? "[SCAN]" : "";
  const int roll = d.below(10);
  if (roll < 5) out += "#" + std::to_string(d.chance(90) ? 1 + d.below(12) : d.below(100));
  else if (roll < 8) out += d.pick(kConstants);
  else if (roll < 9) out += date(d);
  else out += text(d, 6);
  return out;
}

// A query of one to a dozen conditions joined by AND and OR, with groups in
// parentheses; some are broken on purpose (an unclosed group or quote, a
// lost operator, a piece cut out).
std::string query(Dice& d) {
  std::string out;
  int open = 0;
  for (int c = 1 + (d.chance(85) ? d.below(4) : d.below(12)); c > 0; --c) {
    if (d.chance(25)) {
      out += "( ";
      ++open;
    }
    out += operand(d) + d.pick(kOperators) + operand(d);
    while (open > 0 && d.chance(40)) {
      out += " )";
      --open;
    }
    if (c > 1) out += d.chance(50) ? " AND " : (d.chance(90) ? " OR " : (d.chance(50) ? "AND" : " NOT "));
  }
  while (open > 0 && d.chance(90)) {
    out += " )";
    --open;
  }
  // A cut must not split the script's "{{" (a literal brace) in two.
  std::erase(out, '{');
  if (d.chance(10) && !out.empty())  // a piece cut out
    out.erase(static_cast<std::size_t>(d.below(static_cast<int>(out.size()))), 1 + d.below(4));
  if (d.chance(5)) out.insert(static_cast<std::size_t>(d.below(static_cast<int>(out.size()) + 1)), d.chance(50) ? "(" : ")");
  if (d.chance(3)) out += "{{";
  return out;
}

std::string field_number(Dice& d) {
  const char* const odd[] = {"0", "99", "-1", "01", "1 2", "3.5", "00", "12345"};
  return (d.chance(85) ? std::to_string(1 + d.below(13)) : std::string(d.pick(odd))) +
         (d.chance(85) ? "{ENTER}" : "");
}

// A piece typed in the query and selection menus.
std::string ask_piece(Dice& d) {
  const int roll = d.below(100);
  if (roll < 30) return d.pick(kAskCodes);
  if (roll < 45) return field_number(d);
  if (roll < 60) {  // the query prompt: a query, the old one kept, or emptied
    std::string out = d.chance(85) ? "Q" : "";
    if (d.chance(15)) out += d.pick({"{F1}", "{F4}", "{HOME}{DEL}{DEL}", "{END}{BS}", "{F2}"});
    out += query(d);
    return out + (d.chance(90) ? "{ENTER}" : "");
  }
  if (roll < 66) {  // the printer prompt
    const char* const answers[] = {"1", "2", "3", "4", "0", "X", "{ENTER}", "{F4}", "{F1}", "{F3}", " "};
    return std::string(d.chance(80) ? "P" : "") + d.pick(answers) + (d.chance(50) ? "{ENTER}" : "");
  }
  if (roll < 76) {  // function keys, help and the note pad
    const char* const keys[] = {"{F1}", "{F2}", "{F3}", "{F4}", "{ALT-F4}", "{ESC}", "{F4}{ESC}", "{F4}{PGDN}{F3}"};
    std::string out = d.pick(keys);
    if (out == "{ALT-F4}") out += text(d, 10) + d.pick({"{ENTER}", "{DOWN}", "{ESC}", "{F3}", "{ALT-F4}"});
    return out;
  }
  if (roll < 82) return std::string("X") + d.pick(kAskCodes) + (d.chance(40) ? field_number(d) : "");  // cancel
  if (roll < 86) return std::string("T") + d.pick({"F", "D", "S", "R", "X", "{F1}"});  // report type
  if (roll < 90) {  // a multi-record update: values in the fields, then the answer
    return std::string("U") + text(d, 6) + "{ENTER}" + digits(d, 5) + "{ENTER}" + d.pick({"Y", "N", "{ESC}", "{F3}"});
  }
  if (roll < 94) {  // a run of Enter
    std::string out;
    for (int i = 1 + d.below(6); i > 0; --i) out += "{ENTER}";
    return out;
  }
  return d.pick(kKeys);
}

// A walk into the query and selection menus of a view; consecutive seeds
// take the four ways in turn.
std::vector<std::string> ask_walk(std::uint64_t seed, Dice& d, int steps) {
  std::vector<std::string> out;
  const char* const views[] = {"CUST", "ORDERS", "CUST", "ORDERS", "CUSTALT", "NOPE"};
  const char* const ways[] = {"1S", "1X", "2", "3"};
  out.push_back(std::string(d.chance(85) ? "demo{ENTER}1" : "view{ENTER}1") + d.pick(views) + "{ENTER}" +
                ways[seed % 4]);
  for (int i = 0; i < steps; ++i) out.push_back(d.chance(80) ? ask_piece(d) : piece(d));
  return out;
}

// A walk from one of the top menu's choices 1 to 7, which consecutive seeds
// take in turn.
std::vector<std::string> top_walk(std::uint64_t seed, Dice& d, int steps) {
  std::vector<std::string> out;
  std::string start = std::string(d.chance(85) ? "demo{ENTER}" : "view{ENTER}") + std::to_string(1 + seed % 7);
  if (d.chance(60)) start += std::string(d.pick({"CUST", "ORDERS", "CUSTALT", "NOPE", ""})) + "{ENTER}";
  out.push_back(start);
  for (int i = 0; i < steps; ++i) out.push_back(d.chance(50) ? ask_piece(d) : piece(d));
  return out;
}

}  // namespace

std::vector<std::string> key_walk(std::uint64_t seed, int steps, WalkKind kind) {
  Dice d(seed);
  if (kind == WalkKind::ask) return ask_walk(seed, d, steps);
  if (kind == WalkKind::top) return top_walk(seed, d, steps);
  std::vector<std::string> out;
  // Most walks start in data entry on a view, as most sessions do.
  const int start = d.below(100);
  const std::string access = d.chance(80) ? "demo{ENTER}" : "view{ENTER}";
  const char* const good[] = {"CUST", "ORDERS", "CUST", "ORDERS", "CUSTALT"};
  const std::string view = d.chance(85) ? d.pick(good) : d.pick(kViews);
  if (start < 55) out.push_back(access + "1" + view + "{ENTER}1");
  else if (start < 65) out.push_back(access + "1" + view + "{ENTER}2");  // the multi-record update
  else if (start < 75) out.push_back(access + "1" + view + "{ENTER}");
  else if (start < 90) out.push_back(access);
  for (int i = 0; i < steps; ++i) out.push_back(piece(d));
  return out;
}

std::string join(const std::vector<std::string>& pieces) {
  std::string out;
  for (const std::string& p : pieces) out += p;
  return out;
}

}  // namespace zel
