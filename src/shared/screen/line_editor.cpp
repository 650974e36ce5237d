#include "shared/screen/line_editor.h"

#include <algorithm>
#include <cctype>

#include "shared/state/host.h"

namespace zel {
namespace {

std::uint8_t translate(const CommonState& st, std::uint8_t ch) {
  auto at = st.xlat_from.find(static_cast<char>(ch));
  if (at == std::string::npos || at >= st.xlat_to.size()) return ch;
  return static_cast<std::uint8_t>(st.xlat_to[at]);
}

// One run of the editor over an input area of a single row.
class Editor {
 public:
  Editor(Host& host, std::string& buffer, int first, int last, EditOptions options)
      : host_(host), st_(host.state()), scr_(host.screen()), buf_(buffer), first_(first), last_(last),
        options_(options), row_(scr_.row()), col_(scr_.col()), mode_(st_.state_code) {
    buf_.resize(static_cast<std::size_t>(std::max(last_ - first_ + 1, 0)), '_');
    col_ = std::max(col_, first_);  // a cursor left of the area starts on its first position
  }

  int run() {
    int code = read_keys();
    finish();
    return code;
  }

 private:
  bool printable(const Key& k) const { return !k.extended && k.ch >= ' ' && k.ch <= st_.max_input_code; }
  bool one_char() const { return first_ == last_; }
  std::size_t at() const { return static_cast<std::size_t>(col_ - first_); }

  Key wait(bool half_height = false) {
    scr_.locate(row_, std::min(col_, scr_.cols()));
    int stop = st_.cursor_stop > 0 ? st_.cursor_stop : 7;
    scr_.set_cursor_shape(half_height ? stop / 2 : stop - 1, stop);
    scr_.show_cursor(true);
    return host_.keyboard().wait(scr_);
  }

  void reprint() {
    scr_.locate(row_, first_);
    scr_.print(buf_);
  }

  // A character typed with the cursor beyond the area is not stored; it
  // only ends the input.
  void store(std::uint8_t ch) {
    if (col_ > last_) {
      ++col_;
      return;
    }
    buf_[at()] = static_cast<char>(ch);
    scr_.locate(row_, col_);
    scr_.print(std::string(1, static_cast<char>(ch)));
    ++col_;
  }

  // Reads keys until input ends; returns the key code.
  int read_keys() {
    int code = key_code::kOrdinary;
    for (;;) {
      Key k = wait();
      if (options_.names_only && printable(k) && !std::isalnum(k.ch) && k.ch != ' ') continue;
      if (!k.extended) {
        code = key_code::kOrdinary;
        if (k.ch == kEnter) return key_code::kEnter;
        if (k.ch == kBackspace) {
          if (int end = back(); end) return end;
          continue;
        }
        if (k.ch == kCtrlK) {
          blank_to_end();
          continue;
        }
        if (!printable(k)) continue;
        store(k.ch);
        if (options_.menu_letter && col_ - 1 == first_ && std::isalpha(k.ch)) return code;
      } else {
        code = 2;
        const std::uint8_t s = k.scan;
        if (mode_ == 6 && one_char() && s >= 120 && s <= 127) {
          raw_store_ = true;
          store(s);
        } else if (int end = ending_key(s); end) {
          return end;
        } else if (s == scan::Right) {
          code = key_code::kRight;
          ++col_;
        } else if (s == scan::Left) {
          if (int end = back(); end) return end;
          continue;
        } else if (s == scan::Del) {
          del();
        } else if (s == scan::Ins) {
          if (col_ > last_) return code;
          if (insert() == Key::character(kCtrlK)) blank_to_end();
        } else {
          continue;  // means nothing in this mode
        }
      }
      if (col_ > last_) return code;
    }
  }

  // The key code of an extended key that ends input at once; 0 otherwise.
  int ending_key(std::uint8_t s) const {
    const bool m06 = mode_ == 0 || mode_ == 6;
    if (s >= scan::F1 && s <= scan::F1 + 2) return s - 54;
    if (s == scan::AltF4) return key_code::kNotePad;
    if (s == scan::F1 + 3) return key_code::kHelp;
    if (s == scan::F1 + 4) return key_code::kF5;
    if (s == scan::F1 + 5 && mode_ == 0) return key_code::kF6;
    if (s >= scan::F1 + 6 && s <= scan::F10 && mode_ == 6 && one_char()) return 40 + (s - (scan::F1 + 6));
    if (s == scan::PgUp && mode_ == 20) return key_code::kPgUp;
    if (s == scan::PgDn && mode_ == 20) return key_code::kPgDn;
    if (s == scan::Up && m06) return key_code::kUp;
    if (s == scan::Left && col_ <= first_ && m06) return key_code::kUp;
    if (s == scan::Down && m06) return key_code::kDown;
    if (s == scan::End && (m06 || mode_ == 2 || mode_ == 20)) return key_code::kEnd;
    if (s == scan::Home && mode_ == 0) return key_code::kHome;
    return 0;
  }

  // Backspace or Left: one position back, erasing nothing; in modes 6 and
  // 20 backing out of the first position ends input.
  int back() {
    --col_;
    if ((mode_ == 6 || mode_ == 20) && col_ < first_) return key_code::kBack;
    col_ = std::max(col_, first_);
    return 0;
  }

  void del() {
    if (col_ > last_) return;
    buf_.erase(at(), 1);
    buf_.push_back('_');
    reprint();
  }

  // Ctrl-K: the area is blank from the cursor to its end, as after as many
  // Del presses; the cursor stays and input goes on.
  void blank_to_end() {
    if (col_ > last_) return;
    std::fill(buf_.begin() + static_cast<std::ptrdiff_t>(at()), buf_.end(), '_');
    reprint();
  }

  // Insert mode: printable keys go in at the cursor and push the rest right
  // (the last character falls off). It ends on any other key, which is
  // dropped (Ctrl-K, given back, still blanks the rest), or when the cursor
  // reaches the last position, which keeps the character shifted there.
  Key insert() {
    for (;;) {
      Key k = wait(true);
      if (!printable(k)) return k;
      buf_.insert(at(), 1, static_cast<char>(k.ch));
      buf_.pop_back();
      reprint();
      ++col_;
      if (col_ >= last_) return k;
    }
  }

  void finish() {
    if (col_ > first_ && !raw_store_) {
      const std::size_t n = std::min(buf_.size(), static_cast<std::size_t>(col_ - first_));
      for (std::size_t i = 0; i < n; ++i)
        buf_[i] = static_cast<char>(translate(st_, static_cast<std::uint8_t>(buf_[i])));
    }
    scr_.show_cursor(false);
  }

  Host& host_;
  const CommonState& st_;
  Screen& scr_;
  std::string& buf_;
  const int first_;
  const int last_;
  const EditOptions options_;
  const int row_;
  int col_;
  const int mode_;
  bool raw_store_ = false;
};

}  // namespace

int line_edit(Host& host, std::string& buffer, int first, int last, EditOptions options) {
  return Editor(host, buffer, first, last, options).run();
}

std::string input_text(std::string_view buffer) {
  const auto last = buffer.find_last_not_of("_ ");
  return last == std::string_view::npos ? std::string() : std::string(buffer.substr(0, last + 1));
}

int waiting_stop_key(Host& host) {
  const auto k = host.keyboard().poll(host.screen(), [](const Key& key) {
    return key.extended && key.scan >= scan::F1 && key.scan <= scan::F1 + 2;
  });
  return k ? k->scan - 54 : 0;
}

KeyAnswer get_key(Host& host) {
  const CommonState& st = host.state();
  Screen& scr = host.screen();
  scr.show_cursor(true);
  if (scr.row() >= st.msg_row && scr.row() <= st.msg_row + 2) {
    const int row = scr.row();
    const int col = scr.col();
    const int from = std::max<int>(col, st.win_col);
    if (from <= scr.cols()) scr.put(row, from, std::string(static_cast<std::size_t>(scr.cols() - from + 1), ' '), scr.colour());
    scr.locate(row, col);
  }
  Key k = host.keyboard().wait(scr);
  scr.show_cursor(false);
  if (k.extended) {
    const int code = k.scan - 54;
    if (code == key_code::kNotePad || (code >= 5 && code <= 8)) return KeyAnswer{0, code};
    return KeyAnswer{0, key_code::kOrdinary};
  }
  const std::uint8_t ch = translate(st, k.ch);
  // Control characters (Enter, Esc, ...) move or do nothing on the screen;
  // they are not shown as their glyphs.
  const bool shown = ch >= ' ';
  if (shown) scr.print(std::string(1, static_cast<char>(ch)));
  return KeyAnswer{ch, key_code::kOrdinary, shown};
}

std::string prepare_for_storage(const CommonState& state, std::string_view value) {
  const std::array<std::uint8_t, 256>& table = storage_translation(state);
  std::string out(value);
  for (char& c : out) c = static_cast<char>(table[static_cast<std::uint8_t>(c)]);
  return out;
}

const std::array<std::uint8_t, 256>& storage_translation(const CommonState& state) {
  // Built again only when the translation strings differ from the last ones.
  thread_local std::array<std::uint8_t, 256> table{};
  thread_local std::string from, to;
  thread_local bool built = false;
  if (!built || from != state.xlat_from || to != state.xlat_to) {
    for (int c = 0; c < 256; ++c) table[static_cast<std::size_t>(c)] = translate(state, static_cast<std::uint8_t>(c));
    from = state.xlat_from;
    to = state.xlat_to;
    built = true;
  }
  return table;
}

}  // namespace zel
