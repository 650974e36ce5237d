/*
 * Checks a field's edit specification and, for an ASSIGN, records where its values lie in the
 * text. examine_field clears the descriptor, then sends the text by its keyword to the list check,
 * to parse_assign or to a reader held in exam. The error functions show a message, wait for a key,
 * set exam.error and return false, so a check can return their result directly. The list check and
 * parse_assign may lengthen the stored text, and the positions in the descriptor count from 1 in
 * the text as changed.
 */
#include "shared/screen/field_examination.h"

#include <string>
#include <string_view>

#include "shared/state/convert.h"
#include "shared/state/dates.h"
#include "shared/screen/field_colour.h"
#include "shared/state/host.h"
#include "shared/state/screen_frame.h"
#include "shared/screen/view_display.h"

namespace zel {

namespace {

void wait_key(Host& host) {
  host.keyboard().wait(host.screen());
}

// Messages 09 and 10 while a view is opened are listed down a cleared
// screen (a new page after the row above bottom_row); otherwise they stand
// in the message area.
void list_message(Host& host, FieldExamination& exam, const std::string& text, const char* example) {
  CommonState& st = host.state();
  Screen& scr = host.screen();
  scr.set_colour(7, 0);
  if (st.state_code != 0) {
    clear_message_area(host);
    scr.print(text);
    wait_key(host);
    if (example) scr.put(st.msg_row + 1, st.win_col, example, scr.colour());
    return;
  }
  // exam.listing carries over from field to field, so the first message clears the screen and
  // later ones go below it until the cursor reaches bottom_row.
  if (!exam.listing) {
    scr.clear();
    exam.listing = true;
  } else if (scr.row() >= st.bottom_row) {
    pause(host);
    scr.clear();
  }
  // A message begins on a row of its own, also after a message 96 that
  // left the cursor behind its text.
  if (scr.col() != 1) scr.locate(scr.row() + 1, 1);
  scr.print(text);
  wait_key(host);
  if (example) {
    scr.locate(scr.row() + 1, 1);
    scr.print(example);
  }
  scr.locate(scr.row() + 1, 1);
}

bool error_09(Host& host, int f, FieldExamination& exam, int excess) {
  list_message(host, exam, "09-STRING LENGTH EXCEEDS LENGTH OF FIELD #" + int_print(f) + " BY" + int_print(excess), nullptr);
  exam.error = 1;
  return false;
}

bool error_10(Host& host, int f, FieldExamination& exam) {
  list_message(host, exam, "10-ASSIGNMENT OF FIELD #" + int_print(f) + " IS INCORRECT",
               "EXAPMLE:  ASSIGN  abc  ON-ADD/UPDATE  ELSE  xyz/SKIP");
  exam.error = 1;
  return false;
}

bool error_96(Host& host, int f, FieldExamination& exam) {
  CommonState& st = host.state();
  Screen& scr = host.screen();
  if (st.state_code == 0 && !exam.frame_drawn) {
    draw_frame(host);
    exam.frame_drawn = true;
  }
  scr.set_colour(7, 0);
  for (int r = st.msg_row; r <= st.msg_row + 1; ++r)
    scr.put(r, st.win_col, std::string(static_cast<std::size_t>(st.win_width), ' '), scr.colour());
  scr.locate(st.msg_row, st.win_col);
  scr.print("96-EDIT SPECS. OF FIELD" + int_print(f) + " ARE INCORRECT/INCOMPATIBLE WITH FORMAT    ");
  wait_key(host);
  exam.error = 1;
  return false;
}

bool numeric_field(const CommonState& st, int f) { return is_numeric_class(st, first_mask_class(st, f)); }

// The date format ("MM/DD/YY", "MM-DD-YYYY" ...) that a date field carries
// as its specification.
bool date_format(const CommonState& st, int f) {
  const std::string& s = st.field_stmt(f);
  const std::size_t n = static_cast<std::size_t>(st.field_attr(attr::kLength, f));
  if (derive_statement_kind(st, f) != stmt_kind::kDate || s.size() != n) return false;
  // The characters at offsets 2 and 5 are not compared, so "MM/DD/YY" and "MM-DD-YY" both pass. A
  // ten-character format needs the second "YY" at offset 8.
  return s.substr(0, 2) == "MM" && s.substr(3, 2) == "DD" && s.substr(6, 2) == "YY" && (n == 8 || s.substr(8, 2) == "YY");
}

// True when the low bound of a range lies above its high bound: in
// calendar order on a date field, as character strings otherwise.
bool later(const CommonState& st, int f, std::string_view low, std::string_view high) {
  const auto dated = [](std::string_view d) { return (d[2] == '-' || d[2] == '/') && (d[5] == '-' || d[5] == '/'); };
  // As text, 12/31/1954 sorts above 01/01/1955, hence the calendar keys. If either bound lacks the
  // separators, the pair is compared as strings.
  if (derive_statement_kind(st, f) == stmt_kind::kDate && dated(low) && dated(high))
    return date_order_key(low) > date_order_key(high);
  return low > high;
}

bool is_today(std::string_view v) {
  if (v.size() != 8 && v.size() != 10) return false;
  return v.substr(0, 8) == "MM-DD-YY" || v.substr(0, 8) == "MM/DD/YY";
}

std::string pad_left(std::string_view v, int n) {
  // v must not be longer than n: the subtraction is unsigned and would wrap to a huge count. Both
  // uses pass a remainder already found to be shorter than n.
  return std::string(static_cast<std::size_t>(n) - v.size(), ' ') + std::string(v);
}

// One value of an ASSIGN in the 0-based stretch [a, b) of the statement,
// stored into triple s of the descriptor.
bool parse_value(Host& host, int f, FieldExamination& exam, int a, int b, int s, bool check_characters) {
  CommonState& st = host.state();
  const std::string& text = st.field_stmt(f);
  const std::string_view stretch = std::string_view(text).substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a));
  std::size_t start, end;  // 0-based, end exclusive
  // Text between quotes keeps its blanks, and an empty pair gives length 0, which is accepted.
  // Without quotes the blanks at both ends are dropped, and a stretch of nothing but blanks is an
  // error.
  if (const auto q = stretch.find('\''); q != std::string_view::npos) {
    const auto close = stretch.find('\'', q + 1);
    if (close == std::string_view::npos) return error_10(host, f, exam);
    start = q + 1;
    end = close;
  } else {
    start = stretch.find_first_not_of(' ');
    if (start == std::string_view::npos) return error_10(host, f, exam);
    end = stretch.find_last_not_of(' ') + 1;
  }
  // In "ASSIGN abc ON-ADD " a is 7 and b is 10; the stretch "abc" has start 0 and end 3, so the
  // value is stored as 8 to 10.
  const int first = a + static_cast<int>(start) + 1, last = a + static_cast<int>(end);  // 1-based
  st.stmt_desc(1, s, f) = static_cast<std::int16_t>(first);
  st.stmt_desc(2, s, f) = static_cast<std::int16_t>(last);
  const int length = last - first + 1;
  if (length > st.field_attr(attr::kLength, f)) return error_09(host, f, exam, length - st.field_attr(attr::kLength, f));
  // This comes after the length check but before the mask check, because the letters of the date
  // format would fail a mask of digits.
  if (is_today(stretch.substr(start, end - start))) {
    st.stmt_desc(1, s, f) = -1;
    return true;
  }
  if (check_characters && length > 0 && !verify_characters(st, f, first, last, length)) return error_96(host, f, exam);
  return true;
}

}  // namespace

bool verify_characters(const CommonState& st, int f, int a, int b, int n) {
  const std::string& text = st.field_stmt(f);
  const std::string mask = expand_edit_mask(st, f, static_cast<int>(st.field_mask(f).size()));
  for (int i = a; i <= b && i <= static_cast<int>(text.size()); ++i) {
    // With n = 2 the text "AB/CD" gives 0, 1, 2, 0, 1: each value starts again at the first mask
    // position, and 2 marks the separator.
    const int at = (i - a) % (n + 1);
    if (at == n || at >= static_cast<int>(mask.size())) continue;  // a separator, or past the mask
    const char cls = mask[static_cast<std::size_t>(at)];
    const auto c = static_cast<unsigned char>(text[static_cast<std::size_t>(i - 1)]);
    const bool digit = c >= '0' && c <= '9', letter = c >= 'A' && c <= 'Z';
    bool ok;
    // A numeric class refuses "*" and any value longer than 16 characters. The other classes let
    // "*" through, and lower-case letters pass only under "L".
    if (is_numeric_class(st, cls)) ok = n <= 16 && (digit || c == '-' || c == '+' || c == '.' || c == ' ');
    else if (c == '*' || cls == 'L') ok = true;
    else if (cls == 'B') ok = c == ' ' || letter || digit;
    else if (cls == 'N') ok = digit;
    else ok = c == ' ' || letter;
    if (!ok) return false;
  }
  return true;
}

bool examine_value_list(Host& host, int f, FieldExamination& exam) {
  CommonState& st = host.state();
  std::string& list = st.field_stmt(f);
  const int n = st.field_attr(attr::kLength, f);
  const bool numeric = numeric_field(st, f);
  if (date_format(st, f)) return true;
  const auto value = [&](int p) { return std::string_view(list).substr(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(n)); };
  int total = static_cast<int>(list.size());
  if (total != n) {
    // p is the 1-based start of a value and its separator stands at p + n. For a numeric field
    // with n = 3, "100/25" reaches p = 5, finds two characters left and becomes "100/ 25". A
    // separator at the very end closes the list.
    for (int p = 1;; p += n + 1) {
      if (p + n - 1 == total) break;
      if (p + n > total) {
        if (!numeric) return error_96(host, f, exam);
        list = list.substr(0, static_cast<std::size_t>(p - 1)) + pad_left(std::string_view(list).substr(static_cast<std::size_t>(p - 1)), n);
        break;
      }
      const char sep = list[static_cast<std::size_t>(p + n - 1)];
      if (sep != '/' && sep != '-') return error_96(host, f, exam);
      if (p + n == total) break;
      // The high bound becomes p in the next round, which checks what follows it. A short numeric
      // one is padded first, as the comparison reads n characters, and total is renewed so that
      // the next round ends there. A short bound of another class is not compared here; the next
      // round reports it.
      if (sep == '-') {
        const int high = p + n + 1;
        if (numeric) {
          if (high + n - 1 > total) {
            list = list.substr(0, static_cast<std::size_t>(high - 1)) + pad_left(std::string_view(list).substr(static_cast<std::size_t>(high - 1)), n);
            total = static_cast<int>(list.size());
          }
          if (text_value(value(p)) > text_value(value(high))) return error_96(host, f, exam);
        } else if (high + n - 1 <= total && later(st, f, value(p), value(high))) {
          return error_96(host, f, exam);
        }
      }
    }
  }
  // The size is taken afresh because padding the last value lengthens the list without changing
  // total.
  if (!st.field_mask(f).empty() && !verify_characters(st, f, 1, static_cast<int>(list.size()), n))
    return error_96(host, f, exam);
  return true;
}

bool parse_assign(Host& host, int f, FieldExamination& exam, bool check_characters) {
  CommonState& st = host.state();
  std::string& text = st.field_stmt(f);
  const auto ends_with = [&](std::string_view w) {
    return text.size() >= w.size() && std::string_view(text).substr(text.size() - w.size()) == w;
  };
  // The searches below look for "ADD " and "UPDATE " with the blank, so a keyword that ends the
  // text needs one added.
  if (ends_with("UPDATE") || ends_with("ADD")) text += ' ';
  const auto kw = text.find("ASSIGN ");
  if (kw == std::string::npos) return error_10(host, f, exam);
  const int start = static_cast<int>(kw) + 7;
  const auto on = text.find(" ON-", kw);
  if (on == std::string::npos) {
    if (!parse_value(host, f, exam, start, static_cast<int>(text.size()), 1, check_characters)) return false;
    st.stmt_desc(3, 1, f) = 3;
    return true;
  }
  if (static_cast<int>(on) < start) return examine_value_list(host, f, exam);
  if (!parse_value(host, f, exam, start, static_cast<int>(on), 1, check_characters)) return false;

  const auto add = text.find("ADD ", on + 4), update = text.find("UPDATE ", on + 4);
  if (add == std::string::npos && update == std::string::npos) return error_10(host, f, exam);
  std::size_t after;  // 0-based position just after the blank behind the keyword
  // The keyword that comes first decides, so an ADD or UPDATE further on, in the ELSE value for
  // instance, does not change the mode.
  if (update == std::string::npos || (add != std::string::npos && add < update)) {
    st.stmt_desc(3, 1, f) = 1;
    after = add + 4;
  } else {
    st.stmt_desc(3, 1, f) = 2;
    after = update + 7;
  }
  // An ELSE needs "ELSE " and at least one character after it.
  if (text.size() < after + 6) return true;
  const auto els = text.find("ELSE ", after);
  if (els == std::string::npos) return true;
  if (text.find(" SKIP", els) != std::string::npos) {
    st.stmt_desc(1, 2, f) = -1;
    return true;
  }
  return parse_value(host, f, exam, static_cast<int>(els) + 4, static_cast<int>(text.size()), 2, check_characters);
}

bool examine_field(Host& host, int f, FieldExamination& exam) {
  CommonState& st = host.state();
  // Clearing comes before every early return: check_field reads the assign mode and the lookup
  // kind from these two triples even for a field without a statement, and old values would be
  // taken for current ones.
  for (int s = 1; s <= 2; ++s)
    for (int k = 1; k <= st.stmt_desc.upper(0); ++k) st.stmt_desc(k, s, f) = 0;
  if (st.field_attr(attr::kLength, f) == 0 || st.field_stmt(f).empty()) return true;
  const Statement kind = statement_keyword(st.field_stmt(f));
  if (kind == Statement::kNone) return examine_value_list(host, f, exam);
  if (st.screen_kind == 1) return true;
  bool sound = true;
  switch (kind) {
    case Statement::kAssign: return parse_assign(host, f, exam, !st.field_mask(f).empty());
    case Statement::kCompute: sound = !exam.compile_compute || exam.compile_compute(host, f); break;
    case Statement::kLookup: sound = !exam.read_lookup || exam.read_lookup(host, f); break;
    case Statement::kNone: break;
  }
  // The mark is set here for the readers held in exam; parse_assign and the list check have
  // already set it through the error functions.
  if (!sound) exam.error = 1;
  return sound;
}

}  // namespace zel
