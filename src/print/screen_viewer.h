#pragma once
// The screen list viewer. While a report is shown on the screen, every
// screen page is kept in SCREEN.PRT in the administration path (one record
// of screen width per screen row, page after page). Each time a page is
// full, and once more at the end of a screen list, the viewer lets the user
// go on, page back and forth through what was shown, search it for a text
// (forward and backward, the matches highlighted), stop capturing, or end
// the report. The file lives for one copy of the report.

#include <string>
#include <string_view>
#include <vector>

namespace zel {

class Host;

class ScreenViewer {
 public:
  explicit ScreenViewer(Host& host);
  ~ScreenViewer();
  ScreenViewer(const ScreenViewer&) = delete;
  ScreenViewer& operator=(const ScreenViewer&) = delete;

  // Creates SCREEN.PRT with an empty capture buffer; when it cannot be
  // created capture stays off, without a message.
  void open();
  bool on() const { return pages_ > 0; }
  // The text shown on screen row `row` goes into the capture buffer.
  void capture(int row, std::string_view text);

  // Stores the captured page and runs the viewer's menus. Returns 0 when
  // the report goes on, or the key that ends it (5 F1, 6 F2, 7 F3).
  int page_full();

  // Closes and deletes SCREEN.PRT; capture is off.
  void close();

  // Written pages (for tests).
  int pages_written() const { return pages_ > 0 ? pages_ - 1 : 0; }

 private:
  bool store_page();
  int main_menu();
  int scroll();
  int search();
  // The result menu of a search after a match was shown; 0 when the search
  // ends, a report-ending key otherwise.
  int result_menu(const std::string& text, int first_shown, int last_shown);
  // Scans records from..to (to >= from) for the text; the record found, 0
  // for none, or -key when the scan was stopped (F1: -5, F2: -6, F3: -7).
  int scan(const std::string& text, int from, int to);
  void show_page(int page);
  void show_match(const std::string& text, int first, int last);
  void title_menu(int column, std::string_view menu);
  std::string record(int n);
  std::string upper(std::string_view line) const;
  int last_record() const;

  Host& host_;
  std::string name_;
  int pages_ = 0;  // pages written + 1; 0 = capture off
  std::vector<std::string> buffer_;
};

}  // namespace zel
