// The report layout menu: per field its print length, its decimal point
// (fields with decimals) and its column heading, and the report heading.

#include <string>

#include "ask/ask_program.h"
#include "ask/sort_keys.h"
#include "shared/state/convert.h"
#include "shared/screen/field_colour.h"
#include "shared/screen/help_viewer.h"
#include "shared/screen/line_editor.h"
#include "shared/state/screen_frame.h"
#include "shared/screen/view_display.h"

namespace zel {

namespace {
constexpr const char* kLayoutTopic = "2.07";
constexpr int kFormatWidth = 16;
constexpr int kHeadingWidth = 20;
constexpr int kExtractLimit = 1580;  // the longest record of a data extract
constexpr int kTakeText = 0;    // what layout_key returns for a text to take ...
constexpr int kEditAgain = -1;  // ... and for the edit to start again

}  // namespace

void Ask::layout_menu() {
  CommonState& st = *st_;
  const std::string title = " " + st.text_table(2, 26) + " ";
  for (;;) {
    status_banner(title, 31);
    int current = 0;
    bool restart = false;
    while (!restart) {
      const Answer a = menu({25, 19, 29, 39, 78}, 1, kLayoutTopic, {}, [&] {
        redraw_view();
        status_banner(title, 31);
        current = 0;
      });
      if (a.key == key_code::kF1 || a.key == key_code::kF2 || a.key == key_code::kF3) {
        status_line();
        return;
      }
      const int pos = a.position;
      if (pos == 0 && answer_text(a.typed).empty()) continue;  // blanks only
      int key = 0;
      if (pos == 4) {
        key = report_heading();
      } else if (pos == 5) {
        if (finish_layout()) return;
        restart = true;
        continue;
      } else if (pos >= 1 && pos <= 3) {
        if (current == 0) {
          show_message(*host_, "39-FIELD NUMBER WAS NOT SPECIFIED");
          continue;
        }
        host_->screen().put(last_menu_.row, last_menu_.col, st.text_table(1, st.menu_items(pos)), Colour{7, 1});
        key = layout_item(current, pos);
      } else {
        const int f = answer_number(a.typed);
        if (f < 1 || f > st.field_count || !usable(f)) {
          show_message(*host_, "39-" + answer_text(a.typed) + " IS INCORRECT");
          continue;
        }
        current = f;
        st.field_selected(f) = 1;
        st.fields_selected = 1;
        draw_number(f, 9);
        highlight_selected();
        active_note(f);
        continue;
      }
      if (key == key_code::kHelp) restart = true;
      else if (key == key_code::kF2 || key == key_code::kF3) {
        if (finish_layout()) return;
        restart = true;
      }
    }
  }
}

// The layout line of field f on the last row of the message area: print
// length, format or decimal point, column heading. Returns the columns of
// the three input areas.
Ask::LayoutColumns Ask::layout_line(int f) {
  CommonState& st = *st_;
  Screen& scr = host_->screen();
  LayoutColumns c;
  const int row = st.msg_row + 2;
  scr.put(row, st.win_col, std::string(static_cast<std::size_t>(st.win_width), ' '), Colour{7, 0});
  scr.set_colour(15, 0);
  scr.locate(row, st.win_col);
  scr.print("LENGTH:");
  c.length = scr.col();
  c.length_width = st.out_kind > 0 ? 3 : 2;
  std::string length = std::to_string(st.field_width(f));
  length.resize(static_cast<std::size_t>(c.length_width), '_');
  scr.print(length);
  scr.print(decimal_capable(st, f) ? ", DECIMAL POINT:" : ",  FIELD FORMAT:");
  c.format = scr.col();
  const std::string format = format_text(f);
  scr.print(format + std::string(kFormatWidth - format.size(), ' '));
  scr.locate(row, std::max(scr.col(), st.win_col + 41));
  scr.print(", COLUMN HEADER:");
  c.heading = scr.col();
  std::string heading = st.field_heading(f).substr(0, kHeadingWidth);
  heading.resize(kHeadingWidth, '_');
  scr.print(heading + " ");
  scr.set_colour(7, 0);
  return c;
}

// Field f's mask with one class letter per position (or "_" without a
// mask), the decimal point in its place, cut to the field and 16 columns.
std::string Ask::format_text(int f) const {
  const CommonState& st = *st_;
  const int len = st.field_attr(attr::kLength, f);
  const std::string& mask = st.field_mask(f);
  std::string text = mask.empty() ? std::string(80, '_') : expand_edit_mask(st, f, static_cast<int>(mask.size()));
  if (decimal_capable(st, f)) {
    const int d = static_cast<unsigned char>(mask[0]) - 35;
    if (d >= 0 && d < len && len - d - 1 < static_cast<int>(text.size())) text[static_cast<std::size_t>(len - d - 1)] = '.';
  }
  if (static_cast<int>(text.size()) > len) text.resize(static_cast<std::size_t>(std::max(len, 0)));
  if (text.size() > kFormatWidth) text.resize(kFormatWidth);
  return text;
}

// Edits one item of the layout line of field f (1 print length, 2 format,
// 3 column heading). Returns 0 when done, F1 back to the menu, F2 / F3 to
// finish the layout, the help key after help.
int Ask::layout_item(int f, int item) {
  CommonState& st = *st_;
  Screen& scr = host_->screen();
  const int len = st.field_attr(attr::kLength, f);
  for (;;) {
    const LayoutColumns c = layout_line(f);
    std::string buffer;
    int first = 0;
    if (item == 1) {
      first = c.length;
      buffer = std::to_string(st.field_width(f));
      buffer.resize(static_cast<std::size_t>(c.length_width), '_');
    } else if (item == 2) {
      if (!decimal_capable(st, f)) return 0;  // only a point can be set
      first = c.format;
      buffer = format_text(f);
      if (buffer.empty()) return 0;
    } else {
      first = c.heading;
      buffer = st.field_heading(f).substr(0, kHeadingWidth);
      buffer.resize(kHeadingWidth, '_');
    }
    const std::string before = buffer;
    scr.set_colour(15, 0);
    scr.locate(st.msg_row + 2, first);
    const int key = line_edit(*host_, buffer, first, first + static_cast<int>(buffer.size()) - 1);
    scr.set_colour(7, 0);
    const int step = layout_key(key);
    if (step == kEditAgain) continue;
    if (step != kTakeText) return step;
    if (buffer == before) return 0;  // nothing typed: everything stays
    if (item == 1) {
      const int n = answer_number(buffer);
      if (n < 1) return 0;  // the length stays
      if (st.out_kind == 0 && n > st.scr_width - 1) continue;
      st.field_width(f) = static_cast<std::int16_t>(n);
    } else if (item == 2) {
      // The point that was moved: with two points the one not in the old
      // place counts.
      std::size_t p = buffer.find('.');
      const std::size_t old = before.find('.');
      if (p != std::string::npos && p == old) {
        const std::size_t other = buffer.find('.', p + 1);
        if (other != std::string::npos) p = other;
      }
      const int pos = p == std::string::npos ? len : static_cast<int>(p) + 1;
      const int d = pos >= len ? len : len - pos;
      st.field_mask(f)[0] = static_cast<char>(d + 35);
    } else {
      st.field_heading(f) = input_text(buffer);
    }
    return 0;
  }
}

// What an edit of the layout menu does with the key that ended it:
// kTakeText for the end of input (a key, Enter or F6), kEditAgain after the
// note pad, without help or for a key that means nothing here; otherwise
// the key to leave with: F1-F3, or the help key once its page was shown.
int Ask::layout_key(int key) {
  if (key == key_code::kF1 || key == key_code::kF2 || key == key_code::kF3) return key;
  if (key == key_code::kHelp) {
    if (st_->help_available <= 0) return kEditAgain;
    show_help(*host_, kLayoutTopic);
    redraw_view();
    return key;
  }
  if (key == key_code::kNotePad) {
    note_pad(*host_, key_code::kNotePad);
    return kEditAgain;
  }
  if (key != key_code::kOrdinary && key != key_code::kEnter && key != key_code::kF6) return kEditAgain;
  return kTakeText;
}

// The report heading on the last row of the message area, as wide as the
// window allows. Returns 0 when taken, F1, F2 / F3, or the help key.
int Ask::report_heading() {
  CommonState& st = *st_;
  Screen& scr = host_->screen();
  std::string& heading = st.field_stmt(st.max_fields + 1);
  for (;;) {
    const int row = st.msg_row + 2;
    scr.put(row, st.win_col, std::string(static_cast<std::size_t>(st.win_width), ' '), Colour{7, 0});
    scr.set_colour(15, 0);
    scr.locate(row, st.win_col);
    scr.print("ENTER " + st.text_table(2, 39) + ":");
    const int first = scr.col();
    const int last = std::max(first, static_cast<int>(st.win_width));
    std::string buffer(static_cast<std::size_t>(last - first + 1), '_');
    if (heading != "_") buffer.replace(0, std::min(heading.size(), buffer.size()), heading, 0, buffer.size());
    scr.print(buffer);
    scr.locate(row, first);
    const int key = line_edit(*host_, buffer, first, last);
    scr.set_colour(7, 0);
    const int step = layout_key(key);
    if (step == kEditAgain) continue;
    if (step != kTakeText) return step;
    heading = input_text(buffer).empty() ? std::string("_") : buffer;
    return 0;
  }
}

// A data extract or move/copy writes records of the selected print lengths,
// at most 1580 characters; false (after message 40) when they are longer.
bool Ask::finish_layout() {
  CommonState& st = *st_;
  if (st.out_kind != 0) {
    // Without a selection every usable field is written.
    bool any = false;
    for (int f = 1; f <= st.field_count; ++f) any = any || st.field_selected(f) == 1;
    long total = 0;
    for (int f = 1; f <= st.field_count; ++f)
      if (any ? st.field_selected(f) == 1 : usable(f)) total += st.field_width(f);
    if (total > kExtractLimit) {
      show_message(*host_, "40-RECORD LENGTH EXCEEDS 1580 COLUMNS BY " + std::to_string(total - kExtractLimit) + " ");
      return false;
    }
  }
  status_line();
  return true;
}

}  // namespace zel
