/*
 * Shows the pages of a help file, one fixed-length record to a topic, and runs a three-line note
 * pad in the message area. The topic keys and record numbers are kept in tables of the common
 * state, filled by load_help_topics or, when they are empty, by show_help. find_help_topic
 * searches those tables, and the Viewer draws the page found and follows the option bar until the
 * user leaves or a page cannot be shown. The file is open on kHelpSlot only during such a call.
 * The note pad does not use the file and can also be reached from the bar.
 */
#include "shared/screen/help_viewer.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "shared/state/host.h"
#include "shared/screen/line_editor.h"
#include "shared/screen/menu.h"
#include "shared/state/screen_frame.h"

namespace zel {
namespace {

// The option bar: next page, previous page, choose a topic, leave help.
constexpr std::array<int, 4> kOptionItems = {60, 61, 34, 78};


Colour normal_colour(const CommonState& st) { return st.monochrome() ? Colour{7, 0} : Colour{7, 1}; }
Colour highlight_colour(const CommonState& st) { return st.monochrome() ? Colour{0, 7} : Colour{7, 4}; }

// A layout line j of help_layout, or a zero line when j lies outside it.
struct LayoutLine {
  int row = 0, col = 0, length = 0, offset = 0, start = 0;
};

LayoutLine layout_line(const CommonState& st, int j) {
  if (!st.help_layout.contains(5, j)) return {};
  return {st.help_layout(1, j), st.help_layout(2, j), st.help_layout(3, j), st.help_layout(4, j),
          st.help_layout(5, j)};
}

int selection_width(const CommonState& st) { return layout_line(st, st.help_layout_no).length; }

int topic_count(const CommonState& st) {
  if (!st.help_info.contains(2)) return 0;
  int n = st.help_info(2);
  // The stored count is cut to the capacity of both tables, so that a topic number up to the
  // result is a valid index into either.
  return std::min(n, std::min(st.help_key.upper(), st.help_rec.upper()));
}

std::string trim_right(std::string s, std::string_view drop) {
  auto end = s.find_last_not_of(drop);
  s.erase(end == std::string::npos ? 0 : end + 1);
  return s;
}

// Writes one layout stretch of a page: text outside braces in the normal
// colours, "{" text "}" as a blank, the text and a blank in the highlight
// colours. An opening brace without a closing one at least one character
// further on shows as a blank, and the rest of the line stays normal.
void put_stretch(Screen& scr, int row, int col, std::string_view text, Colour normal, Colour high) {
  std::size_t i = 0;
  bool braces = true;
  while (i < text.size()) {
    char c = text[i];
    if (c == '{' && braces) {
      std::size_t close = text.find('}', i + 2);
      if (i + 1 < text.size() && text[i + 1] != '}' && close != std::string_view::npos) {
        // The two blanks stand where the braces were: "{F1}" fills four columns as " F1 ", and the
        // text behind it keeps its column.
        std::string shown = " " + std::string(text.substr(i + 1, close - i - 1)) + " ";
        scr.put(row, col + static_cast<int>(i), shown, high);
        i = close + 1;
        continue;
      }
      scr.put(row, col + static_cast<int>(i), " ", normal);
      braces = false;
      ++i;
      continue;
    }
    scr.put(row, col + static_cast<int>(i), std::string(1, c == '\0' ? ' ' : c), normal);
    ++i;
  }
}

// One session of help. start_ is the topic the session began with, to which F1 and paging past the
// end return; shown_ is the topic now on the screen, from which paging counts.
class Viewer {
 public:
  explicit Viewer(Host& host) : host_(host), st_(host.state()) {}

  void run(std::string_view topic) {
    int k = find_help_topic(st_, topic);
    // start_ is still 0 during this first call, so a topic with an unusable record ends help at
    // once instead of falling back on a start page.
    if (k == 0 || !show_page(k)) return;
    start_ = k;
    while (true) {
      for (std::size_t i = 0; i < kOptionItems.size(); ++i) st_.menu_items(static_cast<int>(i + 1)) = kOptionItems[i];
      // Without a single option marked "Y" in the text table the bar would offer nothing to
      // choose, so help ends.
      if (!any_option_enabled()) return;
      MenuShown menu = show_menu(host_, 4, 0);
      MenuChoice choice = read_menu_choice(host_, menu, 4);
      const int kc = choice.key_code;
      if (choice.position == 4 || kc == key_code::kF2 || kc == key_code::kF3) return;
      if (kc == key_code::kNotePad) {
        note_pad(host_, key_code::kNotePad);
      } else if (kc == key_code::kF1) {
        if (!show_page(start_)) return;
      } else if (choice.position == 1 || choice.position == 2) {
        if (!step_to(shown_ + (choice.position == 1 ? 1 : -1))) return;
      } else if (choice.position == 3) {
        if (!choose_topic()) return;
      }
    }
  }

 private:
  bool any_option_enabled() const {
    for (int item : kOptionItems)
      if (st_.text_table.contains(3, item) && st_.text_table(3, item) == "Y") return true;
    return false;
  }

  // Pages run in topic order; before the first nothing changes, past the
  // last the start topic's page comes back. False on a file error.
  bool step_to(int k) {
    if (k < 1) return true;
    if (k > topic_count(st_)) k = start_;
    return show_page(k);
  }

  // Topic selection in the message area. False when help is to end.
  bool choose_topic() {
    Screen& scr = host_.screen();
    clear_message_area(host_);
    const int width = selection_width(st_);
    scr.set_colour(15, 0);
    scr.locate(st_.msg_row, st_.win_col);
    scr.print("ENTER SELECTION =>");
    const int first = scr.col();
    std::string answer(static_cast<std::size_t>(width), '_');
    scr.print(answer);
    scr.locate(st_.msg_row + 2, st_.win_col);
    scr.print(" NOTE: ENTER  0.00.1  TO DISPLAY TABLE OF CONTENTS");
    scr.locate(st_.msg_row, first);
    const int kc = line_edit(host_, answer, first, first + width - 1);
    scr.set_colour(7, 0);
    if (kc == key_code::kF2 || kc == key_code::kF3) return false;
    // The answer starts as a row of "_", so "0.00.1____" is cut to "0.00.1". If nothing is left,
    // or on F1, the present page stays and help goes on.
    std::string typed = trim_right(answer, " _");
    if (kc == key_code::kF1 || typed.find_first_not_of(" _") == std::string::npos) return true;
    int k = find_help_topic(st_, typed);
    // An unknown topic also leaves the page as it is; only a page that cannot be shown ends help
    // from here.
    return k == 0 || show_page(k);
  }

  // Draws the page of topic k on a fresh frame without sides. A topic whose
  // record lies outside the file's topics shows the start topic instead.
  bool show_page(int k) {
    const int topics = topic_count(st_);
    int rec = k >= 1 && k <= topics ? st_.help_rec(k) : 0;
    if (rec < 1 || rec > topics) {
      // The start topic is the last resort: when it is itself the one with the bad record, there
      // is nothing to fall back on and help ends.
      if (start_ == 0 || k == start_) return false;
      k = start_;
      rec = st_.help_rec(k);
    }
    FileSlots& files = host_.files();
    if (files.get(kHelpSlot, rec) != FileError::none) return false;
    const std::string page = files.buffer(kHelpSlot);

    // frame_style is shared with other screens, so it is changed for this one call and put back at
    // once.
    const std::int16_t style = st_.frame_style;
    st_.frame_style = 2;
    draw_frame(host_);
    st_.frame_style = style;

    Screen& scr = host_.screen();
    const Colour normal = normal_colour(st_), high = highlight_colour(st_);
    for (int j = 1; j <= st_.help_available; ++j) {
      LayoutLine line = layout_line(st_, j);
      // start counts from 1 within the record. A line that begins past the end of the page is
      // skipped, one that runs over it is cut by substr, and the zero line for a missing layout
      // entry drops out by its length.
      if (line.length <= 0 || line.start < 1 || static_cast<std::size_t>(line.start) > page.size()) continue;
      std::string_view text = std::string_view(page).substr(static_cast<std::size_t>(line.start - 1),
                                                            static_cast<std::size_t>(line.length));
      put_stretch(scr, line.row, line.col + line.offset, text, normal, high);
    }
    scr.set_colour(7, 0);
    shown_ = k;
    return true;
  }

  Host& host_;
  CommonState& st_;
  int start_ = 0;
  int shown_ = 0;
};

// Opens the help file on the help slot; false (and nothing created) when it
// is missing or cannot be opened.
bool open_help_file(Host& host) {
  const CommonState& st = host.state();
  const std::string name = help_file_name(st);
  // fill_topics divides the file length by this value, so a record length below 1 must stop here.
  if (st.help_reclen < 1) return false;
  return host.files().open_random(kHelpSlot, name, st.help_reclen, false) == FileError::none;
}

int fill_topics(Host& host) {
  CommonState& st = host.state();
  FileSlots& files = host.files();
  if (!st.help_info.contains(2)) return 0;
  // The division drops an incomplete record at the end of the file: with records of 100, a length
  // of 1050 gives 10 topics.
  const long records = files.length(kHelpSlot) / st.help_reclen;
  const int limit = std::min(st.help_key.upper(), st.help_rec.upper());
  const int n = static_cast<int>(std::min<long>(records, limit));
  LayoutLine sel = layout_line(st, st.help_layout_no);
  const std::size_t from = static_cast<std::size_t>(sel.start >= 1 ? sel.start - 1 : 0);
  const std::size_t width = static_cast<std::size_t>(std::max(sel.length, 0));
  int count = 0;
  for (int r = 1; r <= n; ++r) {
    // A failed read ends the filling, and the count then covers just the records read before it.
    if (files.get(kHelpSlot, r) != FileError::none) break;
    const std::string& page = files.buffer(kHelpSlot);
    // The length 2 keeps the zero character in the set of characters to drop; without it the
    // string would end after the blank.
    st.help_key(r) = trim_right(from < page.size() ? page.substr(from, width) : std::string(), std::string(" \0", 2));
    st.help_rec(r) = static_cast<std::int16_t>(r);
    count = r;
  }
  st.help_info(2) = static_cast<std::int16_t>(count);
  // A last key that is already set is kept. find_help_topic uses it to turn down a topic beyond
  // the end without a search.
  if (st.help_last_key.empty() && count > 0) st.help_last_key = st.help_key(count);
  return count;
}

// Shows the three note lines from msg_row on, each between two blanks,
// empty positions as "_".
void show_note_lines(Host& host, int width) {
  CommonState& st = host.state();
  Screen& scr = host.screen();
  for (int i = 1; i <= 3; ++i) {
    std::string line = st.note_lines(i).substr(0, static_cast<std::size_t>(width));
    line.resize(static_cast<std::size_t>(width), '_');
    scr.put(st.msg_row + i - 1, st.win_col, " " + line + " ", Colour{15, 0});
  }
}

}  // namespace

std::string help_file_name(const CommonState& state) {
  const std::string& name = state.help_name;
  // The data directory goes behind a drive prefix: "C:HELP" with the directory "DATA\" gives
  // "C:DATA\HELP".
  if (name.size() >= 2 && name[1] == ':') return name.substr(0, 2) + state.data_dir + name.substr(2);
  return state.data_dir + name;
}

int find_help_topic(const CommonState& st, std::string_view topic) {
  const std::size_t n = topic.size();
  if (n == 0) return 0;
  if (std::string_view(st.help_last_key).substr(0, n) < topic) return 0;
  const int topics = topic_count(st);
  // The keys must be in ascending order, since the search stops at the first one above the topic.
  // Only the first n characters count: among "1.10", "1.20" and "2.00" the topic "1.2" finds the
  // second, while "1.3" stops at the third with 0. The result is the position in the table, not
  // the record number.
  for (int k = 1; k <= topics; ++k) {
    std::string_view key = std::string_view(st.help_key(k)).substr(0, n);
    if (key > topic) return 0;
    if (key == topic) return st.help_rec(k) >= 1 && st.help_rec(k) <= topics ? k : 0;
  }
  return 0;
}

int load_help_topics(Host& host) {
  if (!open_help_file(host)) {
    // With the count at 0, topic_count returns 0, and show_help fills the tables once it can open
    // the file.
    if (host.state().help_info.contains(2)) host.state().help_info(2) = 0;
    return 0;
  }
  int n = fill_topics(host);
  host.files().close(kHelpSlot);
  return n;
}

void show_help(Host& host, std::string_view topic) {
  CommonState& st = host.state();
  // Keys are cut to the selection width when the tables are filled, so a longer topic could not
  // match one.
  if (st.help_available <= 0 || topic.empty() || static_cast<int>(topic.size()) > selection_width(st)) return;
  if (!open_help_file(host)) return;
  if (topic_count(st) <= 0) fill_topics(host);

  // The Viewer writes its own options over the first four menu items, so the whole table is saved
  // here and put back afterwards.
  std::vector<int> saved_items;
  for (int i = 1; i <= st.menu_items.upper(); ++i) saved_items.push_back(st.menu_items(i));
  Viewer(host).run(topic);
  for (int i = 1; i <= st.menu_items.upper(); ++i) st.menu_items(i) = saved_items[static_cast<std::size_t>(i - 1)];
  host.files().close(kHelpSlot);
  host.screen().set_colour(7, 0);
}

// With any mode but kNotePad this just draws the title row and the note lines and returns, leaving
// them on the screen.
void note_pad(Host& host, int mode) {
  CommonState& st = host.state();
  Screen& scr = host.screen();
  const Colour reverse{0, 7};
  const int status_row = st.msg_row - 1;
  const std::string window(static_cast<std::size_t>(std::max<int>(st.win_width, 0)), ' ');
  if (mode == key_code::kNotePad) {
    std::string bar = "TAKE NOTES!" + std::string(15, ' ') + "PRESS  End Key  WHEN DONE";
    bar.resize(window.size(), ' ');
    scr.put(status_row, st.win_col, bar, reverse);
  }
  scr.put(st.title_row, st.win_col, window, reverse);

  // The lines are edited from win_col + 1 to column win_width.
  const int first = st.win_col + 1;
  const int last = st.win_width;
  // With win_col 2 and win_width 78 the lines run from column 3 to 78, which is 76 characters; the
  // lower limit of 1 keeps the width usable in a very narrow window.
  const int width = std::max(last - first + 1, 1);
  show_note_lines(host, width);
  if (mode != key_code::kNotePad) return;

  const std::int16_t saved_mode = st.state_code;
  st.state_code = 20;
  int i = 1;
  while (true) {
    std::string buffer = st.note_lines(i).substr(0, static_cast<std::size_t>(width));
    buffer.resize(static_cast<std::size_t>(width), '_');
    scr.set_colour(15, 0);
    scr.locate(st.msg_row + i - 1, first);
    const int kc = line_edit(host, buffer, first, first + width - 1);
    // The line is stored before the key is looked at, so the keys that leave the pad keep the last
    // edit too. Only "_" at the right end is cut; one typed inside the text stays.
    st.note_lines(i) = trim_right(buffer, "_");
    if (kc == key_code::kEnd || kc == key_code::kF1 || kc == key_code::kF2 || kc == key_code::kF3) break;
    if (kc == key_code::kBack || ++i > 3) {
      show_note_lines(host, width);
      i = 1;
    }
  }
  st.state_code = saved_mode;

  // The instruction bar was written over this row of the frame, so the frame line is drawn again.
  scr.put(status_row, st.win_col, frame_line(st, st.win_width), reverse);
  scr.set_colour(7, 0);
  clear_message_area(host);
}

}  // namespace zel
