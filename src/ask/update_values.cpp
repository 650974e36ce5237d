// The values of a multi-record update, typed field by field on the view's
// screen: an empty field is bypassed, "*" keeps the record's character at
// its position, "!" erases the field. The values go to upd_value for
// ZELENTRY's run; a field computed by a COMPUTE statement is always
// bypassed.

#include <algorithm>
#include <string>

#include "ask/sub_dialogs.h"
#include "shared/screen/field_colour.h"
#include "shared/screen/help_viewer.h"
#include "shared/state/host.h"
#include "shared/state/screen_frame.h"
#include "shared/screen/view_display.h"

namespace zel {
namespace {

constexpr const char* kHelpTopic = "2.10";

class UpdateValues {
 public:
  UpdateValues(Host& host, bool again) : host_(host), st_(host.state()), again_(again) {}

  int run();

 private:
  int len(int f) const { return std::max<int>(st_.field_attr(attr::kLength, f), 0); }
  bool computed(int f) const { return st_.stmt_desc(3, 1, f) > 1000; }
  // A field that takes a value: stored, on this screen, and one the
  // alternate screen may write.
  bool eligible(int f) const {
    if (len(f) == 0 || st_.field_attr(attr::kRecordPos, f) == -1) return false;
    if (st_.screen_kind > 0 && (st_.field_attr(attr::kKind, f) == 3 || st_.field_attr(attr::kKeyMark, f) != 2))
      return false;
    return true;
  }
  bool numeric(int f) const {
    const std::string& mask = st_.field_mask(f);
    return mask.size() == 2 && is_numeric_class(st_, mask[1]);
  }
  int row(int f) const { return st_.field_attr(attr::kRow, f); }
  int col(int f) const { return st_.field_attr(attr::kColumn, f) + st_.field_attr(attr::kLabelLength, f); }

  void notes() {
    Screen& scr = host_.screen();
    clear_message_area(host_);
    scr.set_colour(7, 0);
    scr.put(st_.msg_row, st_.win_col, " NOTE: TO BYPASS A DATA FIELD, LEAVE IT EMPTY", Colour{7, 0});
    scr.put(st_.msg_row + 1, st_.win_col, "       TO BYPASS A CHARACTER POSITION IN A DATA FIELD, ENTER  *",
            Colour{7, 0});
    scr.put(st_.msg_row + 2, st_.win_col, "       TO ERASE A DATA FIELD, ENTER EXCLAMATION POINT  (!)", Colour{7, 0});
  }

  // upd_value(f) in its area: trailing blanks as "_", all "_" when empty.
  std::string shown(int f) const {
    std::string v = st_.upd_value(f).substr(0, static_cast<std::size_t>(len(f)));
    const auto last = v.find_last_not_of(' ');
    v.erase(last == std::string::npos ? 0 : last + 1);
    v.resize(static_cast<std::size_t>(len(f)), '_');
    return v;
  }
  void show_area(int f, const std::string& text) {
    set_field_colour(host_, f);
    host_.screen().put(row(f), col(f), text, host_.screen().colour());
    host_.screen().set_colour(7, 0);
  }

  // The field before f that takes a typed value, never before upd_first.
  int previous(int f) const {
    int p = f - 1;
    while (p > upd_first_ && (!eligible(p) || computed(p))) --p;
    return std::max(p, upd_first_);
  }

  // Keeps the value of n characters of `text` (0 = bypass).
  void keep(int f, const std::string& text, int n) {
    upd_reached_ = std::max(upd_reached_, f);
    std::string v = n > 0 ? text.substr(0, static_cast<std::size_t>(n)) : std::string();
    v.resize(static_cast<std::size_t>(len(f)), ' ');
    st_.upd_value(f) = v;
  }

  Host& host_;
  CommonState& st_;
  const bool again_;
  int upd_reached_ = 0;
  int upd_first_ = 0;
};

int UpdateValues::run() {
  notes();
  int f = 1;
  // A refused text stays in the area, its refused characters blinking,
  // to be typed again.
  bool redo = false;
  std::string refused;
  // The line editor's normal mode serves Up, Down, End and Home.
  const std::int16_t mode = st_.state_code;
  while (f <= st_.field_count) {
    if (!redo && f > upd_reached_ && !again_) st_.upd_value(f).clear();
    if (!eligible(f)) {
      ++f;
      redo = false;
      continue;
    }
    if (upd_first_ == 0) upd_first_ = f;
    const int n = len(f);
    if (computed(f)) {
      keep(f, "", 0);
      ++f;
      redo = false;
      continue;
    }
    std::string buffer;
    if (redo) {
      buffer = refused;
    } else {
      buffer = f <= upd_reached_ || again_ ? shown(f) : std::string(static_cast<std::size_t>(n), '_');
      show_area(f, buffer);
    }
    host_.screen().locate(row(f), col(f));
    st_.state_code = 0;
    const int key = line_edit(host_, buffer, col(f), col(f) + n - 1);
    st_.state_code = mode;
    switch (key) {
      case key_code::kF1:
      case key_code::kF2:
      case key_code::kF3: return key;
      case key_code::kHelp:
        if (st_.help_available <= 0) continue;
        show_help(host_, kHelpTopic);
        for (int g = 1; g <= st_.field_count; ++g) st_.field_value(g) = st_.upd_value(g);
        display_record(host_);
        notes();
        if (redo) st_.upd_value(f) = std::string(static_cast<std::size_t>(n), ' ');
        redo = false;
        f = previous(f);
        continue;
      case key_code::kHome:
        redo = false;
        f = 1;
        continue;
      case key_code::kNotePad:
        note_pad(host_, key_code::kNotePad);
        notes();
        continue;
      case key_code::kUp:
        if (redo) st_.upd_value(f) = std::string(static_cast<std::size_t>(n), ' ');
        show_area(f, shown(f));
        redo = false;
        f = previous(f);
        continue;
      case key_code::kDown:
        if (redo || (f > upd_reached_ && !again_)) st_.upd_value(f) = std::string(static_cast<std::size_t>(n), ' ');
        show_area(f, shown(f));
        redo = false;
        ++f;
        continue;
      case key_code::kEnd:
        if (!again_ && upd_reached_ == 0) return 0;
        // Fields not reached are bypassed; those already typed keep their
        // values, also when End is pressed on an earlier field.
        if (!again_)
          for (int g = std::max(upd_reached_ + 1, 1); g <= st_.field_count; ++g)
            if (len(g) > 0) st_.upd_value(g) = std::string(static_cast<std::size_t>(len(g)), ' ');
        upd_reached_ = std::max(upd_reached_, f);
        return key_code::kEnter;
      case key_code::kOrdinary:
      case key_code::kEnter:
      case key_code::kRight: break;
      default: continue;  // a key that means nothing here: the field again
    }

    // Trailing blanks are no input; "_" before the last typed character is a blank.
    std::string text = buffer;
    const auto last = text.find_last_not_of("_ ");
    if (last == std::string::npos) {
      keep(f, "", 0);
      redo = false;
      ++f;
      continue;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (i <= last && text[i] == '_') text[i] = ' ';
      if (i > last) text[i] = '_';
    }
    const std::string typed = text.substr(0, last + 1);
    refused = buffer;
    // "*" in a number, "!" in an indexed field: the text blinks and is
    // typed again.
    const auto refuse = [&] {
      host_.screen().put(row(f), col(f), typed, Colour{31, 0});
      redo = true;
    };
    if (numeric(f) && typed.find('*') != std::string::npos) {
      refuse();
      continue;
    }
    if (typed.find('!') != std::string::npos) {
      if (st_.field_attr(attr::kIndexPos, f) > 0) {
        refuse();
        continue;
      }
      keep(f, std::string(static_cast<std::size_t>(n), '!'), n);
      redo = false;
      ++f;
      continue;
    }
    CheckInput in;
    in.row = row(f);
    in.column = col(f);
    in.key_code = key;
    in.adding = false;
    const CheckResult r = check_field(host_, f, text, in);
    if (r.redo != 0) {
      redo = true;
      continue;
    }
    keep(f, r.buffer, r.length);
    redo = false;
    ++f;
  }
  return key_code::kEnter;
}

}  // namespace

int enter_update_values(Host& host, bool again) { return UpdateValues(host, again).run(); }

}  // namespace zel
