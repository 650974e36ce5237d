/*
 * Paints a view's fields from the per-field tables in the common state and classifies those fields
 * by statement and mask. The drawing routines share one pattern: draw the frame, walk fields 1 to
 * field_count, skip hidden ones, write through put_field, then set the colour to 7 on 0. Drawing
 * the empty form also rewrites field_note, so it changes state as well as the screen. The kinds
 * stored by derive_statement_kinds depend on length, mask and statement, so those must be loaded
 * first.
 */
#include "shared/screen/view_display.h"

#include <algorithm>

#include "shared/screen/field_colour.h"
#include "shared/state/host.h"
#include "shared/state/screen_frame.h"

namespace zel {

// The blank after each keyword matters: "COMPUTE " does not match inside "COMPUTE-DATE ", which is
// why both are tested. A text holding both "LOOKUP " and "ASSIGN " gives kAssign.
Statement statement_keyword(std::string_view text) {
  auto has = [&](std::string_view word) { return text.find(word) != std::string_view::npos; };
  if (has("ASSIGN ")) return Statement::kAssign;
  if (has("TALLY ") || has("COMPUTE ") || has("COMPUTE-DATE ")) return Statement::kCompute;
  if (has("LOOKUP ")) return Statement::kLookup;
  return Statement::kNone;
}

bool is_numeric_class(const CommonState& st, char cls) {
  return cls != 0 && st.numeric_classes.find(cls) != std::string::npos;
}

char first_mask_class(const CommonState& st, int f) {
  const std::string& mask = st.field_mask(f);
  return mask.size() >= 2 ? mask[1] : 0;
}

bool field_shown(const CommonState& st, int f) {
  return !(st.screen_kind > 0 && st.field_attr(attr::kKind, f) == 3);
}

namespace {

int input_column(const CommonState& st, int f) {
  return st.field_attr(attr::kColumn, f) + st.field_attr(attr::kLabelLength, f);
}

// A field whose descriptor or text says it is filled by a statement.
bool has_statement(const CommonState& st, int f) {
  return st.stmt_desc(3, 1, f) != 0 || st.stmt_desc(3, 2, f) != 0 ||
         statement_keyword(st.field_stmt(f)) != Statement::kNone;
}

void put_field(Host& host, int f, int col, const std::string& text) {
  // The colour must be set first, because the put call reads the screen's current colour.
  set_field_colour(host, f);
  host.screen().put(host.state().field_attr(attr::kRow, f), col, text, host.screen().colour());
}

}  // namespace

void draw_empty_form(Host& host, bool adding) {
  CommonState& st = host.state();
  draw_frame(host);
  const bool offer = adding && st.state_code == 0;
  for (int f = 1; f <= st.field_count; ++f) {
    if (!field_shown(st, f)) continue;
    const int len = st.field_attr(attr::kLength, f);
    put_field(host, f, st.field_attr(attr::kColumn, f), st.field_label(f));
    std::string area;
    // A carried note is tested before the template, so it wins when a field has both.
    if (offer && !st.field_note(f).empty() && st.field_attr(attr::kCarry, f) > 0) {
      area = st.field_note(f);
    } else if (offer && len > 0 && static_cast<int>(st.field_stmt(f).size()) == len && !has_statement(st, f)) {
      area = st.field_stmt(f);
      std::replace(area.begin(), area.end(), '*', '_');
      // Storing the template lets a field with kCarry above 0 offer it again on the next call.
      st.field_note(f) = area;
    } else {
      // This also drops a carried note whenever nothing is being offered.
      st.field_note(f).clear();
      area.assign(static_cast<std::size_t>(std::max(len, 0)), '_');
    }
    if (len > 0) put_field(host, f, input_column(st, f), area);
  }
  host.screen().set_colour(7, 0);
}

void display_record(Host& host) {
  CommonState& st = host.state();
  draw_frame(host);
  for (int f = 1; f <= st.field_count; ++f) {
    if (!field_shown(st, f) || st.field_attr(attr::kRecordPos, f) == -1) continue;
    const int len = std::max<int>(st.field_attr(attr::kLength, f), 0);
    std::string value = len > 0 ? st.field_value(f) : std::string();
    value.resize(static_cast<std::size_t>(len), ' ');
    // Only the value's own trailing blanks are input positions; a label's
    // trailing blanks stay blanks.
    if (st.state_code == 0) {
      // Runs before the label is joined on: "AB" in a field of length 5 becomes "AB___", and an
      // all-blank value becomes all "_".
      for (auto i = value.size(); i > 0 && value[i - 1] == ' '; --i) value[i - 1] = '_';
    }
    std::string label = st.field_label(f);
    // Padding or cutting the label to its fixed length makes the value start at input_column:
    // column 5 with label length 8 puts it at 13.
    label.resize(static_cast<std::size_t>(std::max<int>(st.field_attr(attr::kLabelLength, f), 0)), ' ');
    put_field(host, f, st.field_attr(attr::kColumn, f), label + value);
  }
  host.screen().set_colour(7, 0);
}

void draw_ask_form(Host& host) {
  CommonState& st = host.state();
  if (st.state_code != 6) {
    draw_empty_form(host, false);
    return;
  }
  // Style 2 is this drawing's own; the configured style stays as it was.
  const std::int16_t style = st.frame_style;
  st.frame_style = 2;
  draw_frame(host);
  st.frame_style = style;
  for (int f = 1; f <= st.field_count; ++f) {
    if (!field_shown(st, f)) continue;
    std::string label = st.field_label(f);
    if (!label.empty() && label.back() == ':') label.pop_back();
    put_field(host, f, st.field_attr(attr::kColumn, f), label);
  }
  host.screen().set_colour(7, 0);
}

int derive_statement_kind(const CommonState& st, int f) {
  const std::string& stmt = st.field_stmt(f);
  const std::string& mask = st.field_mask(f);
  const int len = st.field_attr(attr::kLength, f);
  if (stmt.find("COMPUTE-DATE ") != std::string::npos) return stmt_kind::kComputeDate;
  // Ten mask characters are five run-length pairs: runs of 2, 1, 2, 1, 2 expand to 8 positions,
  // and a last run of 4 gives 10. This test precedes TALLY and COMPUTE, so a matching shape
  // outranks those keywords.
  if ((len == 8 || len == 10) && mask.size() == 10 && stmt.size() >= 8) {
    const std::string shape = expand_edit_mask(st, f, 10);
    if (shape == "NNLNNLNN" || shape == "NNLNNLNNNN") return stmt_kind::kDate;
  }
  if (stmt.find("TALLY ") != std::string::npos) return stmt_kind::kTally;
  if (stmt.find("COMPUTE ") != std::string::npos) return stmt_kind::kCompute;
  if (mask.size() == 2 && is_numeric_class(st, mask[1])) return stmt_kind::kNumeric;
  return stmt_kind::kPlain;
}

void derive_statement_kinds(CommonState& st) {
  for (int f = 1; f <= st.field_count; ++f)
    st.field_attr(attr::kStmtKind, f) = static_cast<std::int16_t>(derive_statement_kind(st, f));
}

int strip_leading_blanks(const CommonState& st, int f, std::string& buffer, int n) {
  if (is_numeric_class(st, first_mask_class(st, f))) return n;
  int blanks = 0;
  while (blanks < n && buffer[static_cast<std::size_t>(blanks)] == ' ') ++blanks;
  // The buffer itself shrinks, so text beyond n moves left too: three blanks and "42" with n = 5
  // leave "42" and return 2. The buffer must hold at least n characters.
  buffer.erase(0, static_cast<std::size_t>(blanks));
  return n - blanks;
}

}  // namespace zel
