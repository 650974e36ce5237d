/*
 * Collects the rows shown on the screen in a page buffer, writes each full page to a random-access
 * file and lets the user browse or search what was written. open must come first; then capture
 * fills the buffer and page_full stores it and runs the menus. Menus return 0 to go on or a key
 * code that ends the report, and that code is handed up unchanged through each level. The page
 * counter is also the on/off switch: close sets it to 0, after which capture and page_full do
 * nothing.
 */
#include "print/screen_viewer.h"

#include <algorithm>

#include "print/print_keys.h"
#include "shared/screen/help_viewer.h"
#include "shared/state/host.h"
#include "shared/screen/line_editor.h"

namespace zel {
namespace {

constexpr int kCaptureSlot = 13;
constexpr int kSearchWidth = 20;
constexpr Colour kNormal{7, 0};
constexpr Colour kBright{15, 0};

}  // namespace

ScreenViewer::ScreenViewer(Host& host) : host_(host) {}

ScreenViewer::~ScreenViewer() { close(); }

// Closing first drops an earlier capture, so open can be called again. Buffer rows are exactly one
// record wide, and the minimum of 1 keeps both the row count and the record length usable.
void ScreenViewer::open() {
  close();
  const CommonState& st = host_.state();
  name_ = st.adm_path + "SCREEN.PRT";
  buffer_.assign(static_cast<std::size_t>(std::max<int>(st.bottom_row, 1)),
                 std::string(static_cast<std::size_t>(std::max<int>(st.scr_width, 1)), ' '));
  // A file left behind is overwritten page by page; only what this copy
  // wrote is ever read back.
  if (host_.files().open_random(kCaptureSlot, name_, std::max<int>(st.scr_width, 1)) == FileError::none) pages_ = 1;
}

// Can be called repeatedly: the name is empty once closed. After a failed open the name is still
// set, so the slot and the file are cleaned up then too.
void ScreenViewer::close() {
  if (pages_ == 0 && name_.empty()) return;
  host_.files().close(kCaptureSlot);
  if (!name_.empty()) delete_file(host_.drives(), name_);
  pages_ = 0;
  name_.clear();
}

// Overwrites only the start of the row: a shorter text leaves the rest of it as it was, and a
// longer one is cut, so the row keeps the record width. Rows outside the buffer are ignored.
void ScreenViewer::capture(int row, std::string_view text) {
  if (!on() || row < 1 || row > static_cast<int>(buffer_.size())) return;
  std::string& r = buffer_[static_cast<std::size_t>(row - 1)];
  const std::size_t n = std::min(text.size(), r.size());
  r.replace(0, n, text.substr(0, n));
}

bool ScreenViewer::store_page() {
  FileSlots& files = host_.files();
  // Records count from 1: with 24 rows, page 1 fills records 1 to 24 and page 2 starts with first
  // = 24, at record 25.
  const long first = static_cast<long>(pages_ - 1) * static_cast<long>(buffer_.size());
  for (std::size_t i = 0; i < buffer_.size(); ++i) {
    files.buffer(kCaptureSlot) = buffer_[i];
    if (files.put(kCaptureSlot, first + static_cast<long>(i) + 1) != FileError::none) return false;
  }
  // Blanked only after every row was written, so rows the next page doesn't use are stored as
  // blanks and not as old text.
  for (std::string& r : buffer_) std::fill(r.begin(), r.end(), ' ');
  ++pages_;
  return true;
}

int ScreenViewer::page_full() {
  if (!on()) return 0;
  // A failed write gives up the capture but not the report: the message waits for a key, the file
  // is deleted and 0 lets the list go on.
  if (!store_page()) {
    const CommonState& st = host_.state();
    Screen& scr = host_.screen();
    scr.put(st.title_row, st.win_col, std::string(static_cast<std::size_t>(std::max(st.win_width - 1, 0)), ' '), kNormal);
    scr.put(st.title_row, st.win_col, "DISKETTE " + st.adm_path.substr(0, 2) + " IS FULL, SCROLLING ABORTED", kBright);
    read_print_key(host_);
    close();
    return 0;
  }
  return main_menu();
}

void ScreenViewer::title_menu(int column, std::string_view menu) {
  const CommonState& st = host_.state();
  Screen& scr = host_.screen();
  scr.put(st.title_row, st.win_col, std::string(static_cast<std::size_t>(std::max(st.win_width - 1, 0)), ' '), kNormal);
  scr.put(st.title_row, column, menu, kBright);
  scr.put(st.title_row, st.win_col, "ENTER=>", kBright);
  // The cursor goes right behind "ENTER=>", which is 7 characters long.
  scr.locate(st.title_row, st.win_col + 7);
}

// Unknown keys just draw the menu again. F1 ends the report here, while in the scroll and search
// menus it only leaves that menu.
int ScreenViewer::main_menu() {
  static const std::string menu = std::string("S-SEARCH    L-SCROLL    ") + "\x11\xC4\xD9" +
                                  "-CONTINUE   End Key-ABORT SEARCH/SCROLL";
  for (;;) {
    title_menu(12, menu);
    const int k = read_print_key(host_);
    if (ends_report(k)) return k;
    if (k == print_key::kEnd) {
      // The report goes on without capture, so later full pages no longer stop at this menu.
      close();
      return 0;
    }
    if (k == print_key::kEnter || k == ' ') return 0;
    if (k == print_key::kF4) {
      show_help(host_, "2.11");
      // The counter is one ahead of the stored pages, so pages_ - 1 is the page just shown; it is
      // redrawn because help or a search has replaced it.
      show_page(pages_ - 1);
      continue;
    }
    if (k == 'S') {
      const int r = search();
      if (r != 0) return r;
      show_page(pages_ - 1);
      continue;
    }
    if (k == 'L') {
      const int r = scroll();
      if (r != 0) return r;
    }
  }
}

// Moves between page 1 and the last stored page; F and B at either end do nothing. Leaving with F1
// or E redraws the last page, so the screen again shows where the report stands.
int ScreenViewer::scroll() {
  const int last = pages_ - 1;
  int page = last;
  for (;;) {
    title_menu(15, "F-FORWARD    B-BACKWARD    E-END SCROLL");
    const int k = read_print_key(host_);
    if (k == print_key::kF2 || k == print_key::kF3) return k;
    if (k == print_key::kF1 || k == 'E') {
      show_page(last);
      return 0;
    }
    if (k == print_key::kF4) {
      show_help(host_, "2.11");
      show_page(page);
    } else if (k == 'B' && page > 1) {
      show_page(--page);
    } else if (k == 'F' && page < last) {
      show_page(++page);
    }
  }
}

// With 24 rows and pages_ at 4, three pages are stored and the last record is 72.
int ScreenViewer::last_record() const { return (pages_ - 1) * static_cast<int>(buffer_.size()); }

// A record that cannot be read comes back as a blank row, so paging and searching carry on past
// it.
std::string ScreenViewer::record(int n) {
  FileSlots& files = host_.files();
  if (files.get(kCaptureSlot, n) != FileError::none) return std::string(buffer_.empty() ? 0 : buffer_[0].size(), ' ');
  return files.buffer(kCaptureSlot);
}

std::string ScreenViewer::upper(std::string_view line) const { return prepare_for_storage(host_.state(), line); }

void ScreenViewer::show_page(int page) {
  const CommonState& st = host_.state();
  Screen& scr = host_.screen();
  scr.set_colour(7, 0);
  scr.clear();
  const int rows = static_cast<int>(buffer_.size());
  for (int i = 1; i <= rows; ++i) {
    std::string r = record((page - 1) * rows + i);
    if (i == rows && !r.empty()) r.pop_back();  // the screen must not scroll
    scr.put(i, 1, r, kNormal);
  }
  (void)st;
}

// Matches are found in the translated copy but cut from the original row, so the highlight keeps
// the original letters. This relies on the translation keeping each character's position. The
// search resumes behind each match, and the check for an empty text prevents an endless loop.
void ScreenViewer::show_match(const std::string& text, int first, int last) {
  Screen& scr = host_.screen();
  scr.set_colour(7, 0);
  scr.clear();
  for (int n = first, row = 1; n <= last; ++n, ++row) {
    const std::string r = record(n);
    scr.put(row, 1, r, kNormal);
    const std::string u = upper(r);
    for (std::size_t at = u.find(text); at != std::string::npos && !text.empty(); at = u.find(text, at + text.size()))
      scr.put(row, static_cast<int>(at) + 1, r.substr(at, text.size()), kBright);
  }
}

// The record is tested before the keyboard, so a match wins over a stop key typed ahead. Records
// start at 1 and keys come back negative, which keeps 0 free for "none".
int ScreenViewer::scan(const std::string& text, int from, int to) {
  for (int n = from; n <= to; ++n) {
    if (upper(record(n)).find(text) != std::string::npos) return n;
    if (auto k = poll_print_key(host_); k && ends_report(*k)) return -*k;
  }
  return 0;
}

int ScreenViewer::search() {
  const CommonState& st = host_.state();
  Screen& scr = host_.screen();
  const std::string prompt = "ENTER SEARCH (F1 Key - EXIT SEARCH) =>";
  std::string input(kSearchWidth, '_');
  for (;;) {
    title_menu(st.win_col, "");
    scr.put(st.title_row, st.win_col, std::string(static_cast<std::size_t>(std::max(st.win_width - 1, 0)), ' '), kNormal);
    scr.put(st.title_row, st.win_col, prompt, kBright);
    const int first = st.win_col + static_cast<int>(prompt.size());
    scr.put(st.title_row, first, input, kBright);
    scr.locate(st.title_row, first);
    const int key = line_edit(host_, input, first, first + kSearchWidth - 1);
    if (key == key_code::kF2 || key == key_code::kF3) return key;
    if (key == key_code::kF1) return 0;
    if (key == key_code::kHelp) {
      show_help(host_, "2.11.2");
      show_page(pages_ - 1);
      continue;
    }
    // Underscores are the filler of the input field: trailing ones are dropped and inner ones
    // become blanks, so "AB_C____" searches for "AB C". An input of fillers alone asks again.
    const std::size_t end = input.find_last_not_of("_ ");
    if (end == std::string::npos) continue;
    // Text and records go through the same translation, so the case of the letters doesn't matter.
    std::string text = upper(input.substr(0, end + 1));
    std::replace(text.begin(), text.end(), '_', ' ');

    const int last = last_record();
    const int found = scan(text, 1, last);
    if (found == -print_key::kF2 || found == -print_key::kF3) return -found;
    if (found == 0) {
      title_menu(st.win_col, "");
      scr.put(st.title_row, st.win_col, std::string(static_cast<std::size_t>(std::max(st.win_width - 1, 0)), ' '), kNormal);
      scr.put(st.title_row, st.win_col, text + " - NOT FOUND", kBright);
      const int k = read_print_key(host_);
      if (k == print_key::kF2 || k == print_key::kF3) return k;
      return 0;
    }
    // The empty range 1 to 0 makes F start again at record 1 and leaves B without effect.
    if (found < 0) return result_menu(text, 1, 0);  // F1 stopped the scan
    // With bottom_row 24 and a match in record 10, records 10 to 32 are shown, 23 rows, which
    // leaves the bottom row free.
    const int shown_last = std::min(found + st.bottom_row - 2, last);
    show_match(text, found, shown_last);
    return result_menu(text, found, shown_last);
  }
}

// The shown range is the search position: F scans from behind its last record, B from before its
// first. When nothing is found, or F1 stops the scan, the range and the matches on the screen
// stay.
int ScreenViewer::result_menu(const std::string& text, int first_shown, int last_shown) {
  const CommonState& st = host_.state();
  const int window = std::max(st.bottom_row - 2, 1);
  const int last = last_record();
  for (;;) {
    title_menu(15, "F-FORWARD    B-BACKWARD    E-END SEARCH");
    const int k = read_print_key(host_);
    if (k == print_key::kF1 || k == 'E') return 0;
    if (k == print_key::kF2 || k == print_key::kF3) return k;
    if (k == 'F') {
      if (last_shown + 1 > last) continue;
      const int found = scan(text, last_shown + 1, last);
      if (found == -print_key::kF2 || found == -print_key::kF3) return -found;
      if (found <= 0) continue;
      first_shown = found;
      last_shown = std::min(found + window, last);
      show_match(text, first_shown, last_shown);
    } else if (k == 'B') {
      if (first_shown <= 1) continue;
      int end = first_shown - 1;
      int found = 0;
      // Goes back block by block, but each block is scanned forward, so its topmost match is
      // taken. With a window of 22 and first_shown 50, the blocks are 28 to 49, 6 to 27 and 1 to
      // 5.
      while (end >= 1) {
        const int start = std::max(1, end - window + 1);
        found = scan(text, start, end);
        if (found != 0 || start == 1) break;
        end = start - 1;
      }
      if (found == -print_key::kF2 || found == -print_key::kF3) return -found;
      if (found <= 0) continue;
      first_shown = found;
      last_shown = std::min(found + window, last);
      show_match(text, first_shown, last_shown);
    }
  }
}

}  // namespace zel
