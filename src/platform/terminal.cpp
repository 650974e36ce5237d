#include "platform/terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <exception>
#include <map>
#include <stdexcept>
#include <vector>

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <ncursesw/curses.h>

#include "platform/cell_style.h"
#include "platform/codepage.h"
#include "platform/end_signals.h"
#include "platform/key_decoder.h"
#include "platform/screen.h"
// Last: it names every terminal capability as a macro; those that are
// also names of the screen model are taken back.
#include <ncursesw/term.h>
#undef cursor_visible

namespace zel {
namespace {

constexpr int kMinRows = 25;
constexpr int kMinCols = 80;
// How long the terminal library waits for the rest of an escape sequence.
constexpr int kSequenceWaitMs = 100;

std::int64_t now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string size_message(int rows, int cols) {
  return "zel needs a terminal of at least " + std::to_string(kMinCols) + " x " + std::to_string(kMinRows) +
         "; this one is " + std::to_string(cols) + " x " + std::to_string(rows);
}

// The size of the terminal on standard output, when the system tells it.
bool window_size(int& rows, int& cols) {
  winsize ws{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
  rows = ws.ws_row;
  cols = ws.ws_col;
  return true;
}

// The line-drawing character (as the terminal's alternate character set
// names it) that stands in for an 8-bit character when the locale cannot
// show its Unicode form; 0 when there is none.
char acs_letter(std::uint8_t ch) {
  // 176 .. 223: shades, single and double box characters, blocks.
  static constexpr char kBox[48 + 1] =
      "aaaxuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl00000";
  if (ch >= 176 && ch <= 223) return kBox[ch - 176];
  if (ch == 254) return '0';
  return 0;
}

// The ncurses key codes of the keys the decoder knows.
std::optional<TermInput> named_input(int code, const std::map<int, int>& alt_function) {
  switch (code) {
    case KEY_UP: return TermInput::of(TermKey::Up);
    case KEY_DOWN: return TermInput::of(TermKey::Down);
    case KEY_LEFT: return TermInput::of(TermKey::Left);
    case KEY_RIGHT: return TermInput::of(TermKey::Right);
    case KEY_HOME: case KEY_A1: case KEY_FIND: return TermInput::of(TermKey::Home);
    case KEY_END: case KEY_C1: case KEY_SELECT: return TermInput::of(TermKey::End);
    case KEY_PPAGE: case KEY_A3: return TermInput::of(TermKey::PgUp);
    case KEY_NPAGE: case KEY_C3: return TermInput::of(TermKey::PgDn);
    case KEY_IC: return TermInput::of(TermKey::Ins);
    case KEY_DC: return TermInput::of(TermKey::Del);
    case KEY_ENTER: return TermInput::of(TermKey::Enter);
    case KEY_BACKSPACE: return TermInput::of(TermKey::Backspace);
    case KEY_BTAB: return TermInput::of(TermKey::BackTab);
    default: break;
  }
  if (code >= KEY_F(1) && code <= KEY_F(10)) return TermInput::of(TermKey::Function, code - KEY_F(0));
  // xterm-like descriptions number Alt-F1 .. Alt-F12 as F49 .. F60.
  if (code >= KEY_F(49) && code <= KEY_F(58)) return TermInput::of(TermKey::AltFunction, code - KEY_F(48));
  if (auto it = alt_function.find(code); it != alt_function.end()) {
    return TermInput::of(TermKey::AltFunction, it->second);
  }
  return std::nullopt;
}

// After a read that should have waited came back empty: true when the
// terminal has gone (hung up or closed), so that waiting again is futile.
bool input_gone() {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  if (::poll(&p, 1, 0) < 0) return false;
  return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// Why the terminal type of TERM cannot be used: its description is not
// found, or it cannot move the cursor to a place (a "dumb" terminal would
// draw every row over one line); nothing when it can. The terminal itself
// is not touched.
std::string terminal_type_problem() {
  const char* term = std::getenv("TERM");
  const std::string type = std::string("zel cannot use the terminal type \"") + (term ? term : "") + "\"";
  TERMINAL* const before = cur_term;
  int err = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &err) != OK) return type;
  const char* cup = tigetstr("cup");
  const bool addressable = cup != nullptr && cup != reinterpret_cast<char*>(-1);
  del_curterm(set_curterm(before));
  if (!addressable) return type + ": it cannot move the cursor";
  return {};
}

// The terminal that is open, so that it is given back however zel ends.
bool g_open = false;
std::terminate_handler g_previous_terminate = nullptr;

void give_back() {
  if (g_open && !isendwin()) endwin();
}

void terminate_with_terminal_back() {
  give_back();
  if (g_previous_terminate) g_previous_terminate();
  std::abort();
}

}  // namespace

struct Terminal::State {
  SCREEN* screen = nullptr;
  Palette palette = Palette::Mono;
  bool unicode = true;  // the locale can show every character of the code page
  std::vector<char> acs;  // per 8-bit character: the line-drawing stand-in, when not unicode
  std::map<int, int> alt_function;  // key codes defined here for Alt-F1 .. Alt-F10
  KeyDecoder decoder;
  // When poll last asked the terminal: a long run polls at every record,
  // and the terminal is asked (a system call) at most once a millisecond.
  std::int64_t polled_at = -1;

  // What the terminal shows: the cells drawn last, their width and height.
  std::vector<Cell> shown;
  int shown_rows = 0;
  int shown_cols = 0;
  const Screen* shown_screen = nullptr;
  std::uint64_t shown_version = 0;
  bool redraw_all = true;
  bool too_small = false;
  int cursor_mode = -1;  // the last curs_set argument

  void define_alt_function_keys();
  void render(const Screen& s);
  void draw_cell(int row, int col, const Cell& cell);
  void draw_too_small();
  // Reads one piece of input (waiting as the window's timeout says) and
  // feeds it to the decoder; false when nothing came.
  bool read_input();
};

void Terminal::State::define_alt_function_keys() {
  // What xterm and tmux send for Alt-F1 .. Alt-F10.
  static const char* const kSequences[10][2] = {
      {"\033[1;3P", "\033O3P"}, {"\033[1;3Q", "\033O3Q"}, {"\033[1;3R", "\033O3R"}, {"\033[1;3S", "\033O3S"},
      {"\033[15;3~", nullptr},  {"\033[17;3~", nullptr},  {"\033[18;3~", nullptr},  {"\033[19;3~", nullptr},
      {"\033[20;3~", nullptr},  {"\033[21;3~", nullptr}};
  int next_code = KEY_MAX + 1;
  for (int n = 1; n <= 10; ++n) {
    for (const char* seq : kSequences[n - 1]) {
      if (seq == nullptr) continue;
      int code = key_defined(seq);
      if (code == 0) {
        code = next_code++;
        if (define_key(seq, code) != OK) continue;
      }
      if (code > 0 && !(code >= KEY_F(49) && code <= KEY_F(58))) alt_function.emplace(code, n);
    }
  }
}

void Terminal::State::draw_cell(int row, int col, const Cell& cell) {
  CellStyle style = cell_style(cell.colour, palette);
  attr_t attrs = A_NORMAL;
  if (style.bold) attrs |= A_BOLD;
  if (style.blink) attrs |= A_BLINK;
  if (style.reverse) attrs |= A_REVERSE;
  if (!unicode && acs[cell.ch] != 0) {
    mvaddch(row, col, NCURSES_ACS(acs[cell.ch]) | attrs | static_cast<chtype>(COLOR_PAIR(style.pair)));
    return;
  }
  char32_t u = to_unicode(cell.ch);
  wchar_t text[2] = {static_cast<wchar_t>(u), 0};
  if (!unicode && u >= 0x80) {
    std::mbstate_t mb{};
    char buf[MB_LEN_MAX];
    if (std::wcrtomb(buf, text[0], &mb) == static_cast<std::size_t>(-1)) text[0] = L'?';
  }
  cchar_t cc;
  setcchar(&cc, text, attrs, style.pair, nullptr);
  mvadd_wch(row, col, &cc);
}

void Terminal::State::draw_too_small() {
  erase();
  attrset(A_NORMAL);
  // The notice is folded at blanks to the width there is.
  const std::string msg = size_message(LINES, COLS);
  std::size_t from = 0;
  for (int row = 0; row < LINES && from < msg.size(); ++row) {
    std::size_t len = std::min(msg.size() - from, static_cast<std::size_t>(std::max(COLS, 1)));
    if (from + len < msg.size()) {
      const std::size_t blank = msg.rfind(' ', from + len);
      if (blank != std::string::npos && blank > from) len = blank - from;
    }
    mvaddnstr(row, 0, msg.c_str() + from, static_cast<int>(len));
    from += len;
    while (from < msg.size() && msg[from] == ' ') ++from;
  }
  curs_set(0);
  cursor_mode = 0;
  refresh();
}

void Terminal::State::render(const Screen& s) {
  const bool notice_shown = too_small;
  too_small = LINES < s.rows() || COLS < s.cols();
  if (too_small) {
    redraw_all = true;
    draw_too_small();
    return;
  }
  // Keys typed while the notice showed were typed blind: however late they
  // are read, they go with the notice, before the screen is seen again.
  if (notice_shown) {
    flushinp();
    decoder.clear();
  }
  bool all = redraw_all || shown_rows != s.rows() || shown_cols != s.cols();
  if (all) {
    erase();
    clearok(curscr, TRUE);
    shown.assign(static_cast<std::size_t>(s.rows() * s.cols()), Cell{0, Colour{255, 255}});
    shown_rows = s.rows();
    shown_cols = s.cols();
    redraw_all = false;
  }
  if (all || &s != shown_screen || s.version() != shown_version) {
    for (int r = 1; r <= s.rows(); ++r) {
      for (int c = 1; c <= s.cols(); ++c) {
        const Cell& cell = s.at(r, c);
        Cell& was = shown[static_cast<std::size_t>((r - 1) * s.cols() + (c - 1))];
        if (cell == was) continue;
        draw_cell(r - 1, c - 1, cell);
        was = cell;
      }
    }
    shown_screen = &s;
    shown_version = s.version();
  }
  // A cursor that starts in the upper half of the cell is the block cursor.
  int mode = !s.cursor_visible() ? 0 : (s.cursor_start() < 4 ? 2 : 1);
  if (mode != cursor_mode) {
    if (curs_set(mode) == ERR && mode == 2) curs_set(1);
    cursor_mode = mode;
  }
  move(s.row() - 1, s.col() - 1);
  refresh();
}

bool Terminal::State::read_input() {
  wint_t ch = 0;
  int got = wget_wch(stdscr, &ch);
  if (got == ERR) return false;
  if (got == KEY_CODE_YES && ch == KEY_RESIZE) {
    redraw_all = true;
    return true;
  }
  // While the terminal is too small for the screen nobody can see what a
  // key would do: keys are dropped, Esc and the function keys included. The
  // size is asked afresh, since a key can come before the resize is told.
  int rows = 0;
  int cols = 0;
  const bool small = window_size(rows, cols) ? rows < shown_rows || cols < shown_cols : too_small;
  if (small) {
    if (!too_small) redraw_all = true;  // the next render shows the notice
    decoder.clear();
    return true;
  }
  if (got == KEY_CODE_YES) {
    if (auto in = named_input(static_cast<int>(ch), alt_function)) decoder.feed(*in, now_ms());
    return true;
  }
  decoder.feed(TermInput::character(static_cast<char32_t>(ch)), now_ms());
  return true;
}

Terminal::Terminal(Token) : state_(std::make_unique<State>()) {}

Terminal::~Terminal() {
  if (state_->screen != nullptr) {
    endwin();
    delscreen(state_->screen);
    g_open = false;
  }
}

bool Terminal::usable(std::string& error) {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    error = "zel needs a terminal on standard input and output (or a key script: --keys FILE)";
    return false;
  }
  int rows = 0;
  int cols = 0;
  if (window_size(rows, cols) && (rows < kMinRows || cols < kMinCols)) {
    error = size_message(rows, cols);
    return false;
  }
  error = terminal_type_problem();
  return error.empty();
}

std::unique_ptr<Terminal> Terminal::open(std::string& error) {
  if (!usable(error)) return nullptr;
  // Only the character type follows the user's locale: numbers are written
  // and read the same whatever the locale.
  std::setlocale(LC_CTYPE, "");

  auto t = std::make_unique<Terminal>(Token{});
  State& st = *t->state_;
  const char* term = std::getenv("TERM");
  st.screen = newterm(nullptr, stdout, stdin);
  if (st.screen == nullptr) {
    error = std::string("zel cannot use the terminal type \"") + (term ? term : "") + "\"";
    return nullptr;
  }
  g_open = true;
  if (LINES < kMinRows || COLS < kMinCols) {
    error = size_message(LINES, COLS);
    return nullptr;  // the destructor gives the terminal back
  }
  static bool handlers = false;
  if (!handlers) {
    handlers = true;
    std::atexit(give_back);
    g_previous_terminate = std::set_terminate(terminate_with_terminal_back);
  }

  set_escdelay(kSequenceWaitMs);
  raw();  // Ctrl-C is a key, not the end of zel in the middle of a write
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);

  const char* no_color = std::getenv("NO_COLOR");
  bool colour_wanted = no_color == nullptr || *no_color == '\0';
  if (colour_wanted && has_colors() && start_color() == OK) {
    if (COLORS >= 16 && COLOR_PAIRS >= pair_count(Palette::Sixteen)) st.palette = Palette::Sixteen;
    else if (COLORS >= 8 && COLOR_PAIRS >= pair_count(Palette::Eight)) st.palette = Palette::Eight;
  }
  if (st.palette != Palette::Mono) {
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    for (short p = 1; p < pair_count(st.palette); ++p) {
      PairColours pc = pair_colours(p, st.palette);
      init_pair(p, pc.fg, pc.bg);
    }
  }

  st.unicode = MB_CUR_MAX > 1;
  st.acs.assign(256, 0);
  if (!st.unicode) {
    for (int ch = 0; ch < 256; ++ch) st.acs[static_cast<std::size_t>(ch)] = acs_letter(static_cast<std::uint8_t>(ch));
  }
  st.define_alt_function_keys();
  catch_end_signals(true);  // a signal ends the wait for a key at once
  return t;
}

Key Terminal::wait(const Screen& screen) {
  State& st = *state_;
  for (;;) {
    st.render(screen);
    if (st.too_small) st.decoder.clear();
    if (auto k = st.decoder.next()) return *k;
    auto left = st.decoder.wait_ms(now_ms());
    wtimeout(stdscr, left ? static_cast<int>(*left) : -1);
    if (const int s = end_signal()) throw EndAsked(s);
    if (st.read_input()) continue;
    if (const int s = end_signal()) throw EndAsked(s);
    if (!left && input_gone()) throw TerminalClosed();
    st.decoder.tick(now_ms());
  }
}

std::optional<Key> Terminal::poll(const Screen& screen, const KeyWanted& wanted) {
  State& st = *state_;
  const std::int64_t now = now_ms();
  if (now == st.polled_at) return st.decoder.take(wanted);
  st.polled_at = now;
  st.render(screen);
  // Everything typed so far is read, so that a key the caller looks for is
  // found behind others; those stay decoded for the waits that follow.
  wtimeout(stdscr, 0);
  while (st.read_input()) {
    if (st.redraw_all) st.render(screen);
  }
  if (st.too_small) st.decoder.clear();
  st.decoder.tick(now_ms());
  return st.decoder.take(wanted);
}

void Terminal::show(const Screen& screen) { state_->render(screen); }

}  // namespace zel
