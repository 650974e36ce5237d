/*
 * Tests the fields of a view for attribute values and screen positions that do not fit. Each field
 * first goes to the caller's examiner; when cfg_hub_switch is set, its attributes, last row and
 * column, and overlap with later fields follow. Findings go to a list that leaves the screen alone
 * until the first one, and both the list and the examiner must be free of complaints for a true
 * result.
 */
#include "shared/screen/layout_check.h"

#include <array>
#include <string>

#include "shared/state/convert.h"
#include "shared/state/host.h"
#include "shared/state/screen_frame.h"

namespace zel {
namespace {

// Lists the reports of one check down a cleared screen: when the list
// reaches the row two above the message row, a key is awaited and the next
// report starts a fresh screen.
class ReportList {
 public:
  explicit ReportList(Host& host) : host_(host) {}

  // The key is awaited as soon as the screen is full, but the redraw is left to the next report,
  // so a full last screen stays visible. With msg_row 22, rows 2 to 19 take 18 reports.
  void add(const std::string& text) {
    const CommonState& st = host_.state();
    Screen& scr = host_.screen();
    if (count_ == 0 || full_) {
      draw_frame(host_);
      row_ = 2;
      full_ = false;
    }
    scr.locate(row_, st.win_col);
    scr.print(text);
    ++row_;
    ++count_;
    if (row_ >= st.msg_row - 2) {
      host_.keyboard().wait(scr);
      full_ = true;
    }
  }
  bool any() const { return count_ > 0; }

 private:
  Host& host_;
  int count_ = 0;
  int row_ = 2;
  bool full_ = false;
};

std::string field_text(int f) { return "07-FIELD" + int_print(f); }

}  // namespace

bool check_layout(Host& host, const FieldExaminer& examine) {
  CommonState& st = host.state();
  ReportList reports(host);
  bool sound = true;
  // The largest value each of the positions 6 to 16 may hold.
  const std::array<int, 11> limits = {2, 3, 9, 9, 1, st.scr_width, 1, 0, 0, 0, 1};
  auto attr = [&](int p, int f) { return static_cast<int>(st.field_attr(p, f)); };
  auto wrong = [&](int f, int p) {
    reports.add(field_text(f) + " - POSITION" + int_print(p) + " IS INCORRECT =" + int_print(attr(p, f)));
  };

  for (int f = 1; f <= st.field_count; ++f) {
    // The examiner may be empty. Its result is kept apart in sound because its reports do not pass
    // through the list.
    if (examine && !examine(host, f)) sound = false;
    if (st.cfg_hub_switch == 0) continue;
    const int len = attr(3, f);
    const int label = attr(4, f);
    for (int p = 1; p <= 3; ++p) {
      if (p < 3) {
        if (attr(p, f) <= 0) wrong(f, p);
        continue;
      }
      if (len + attr(11, f) > st.scr_width) {
        wrong(f, 11);
        break;
      }
      // A label-only field passes: length 0, position 5 also 0, label above 0.
      if ((len == 0) != (attr(5, f) == 0) || len + label <= 0 || len < 0) wrong(f, 3);
    }
    for (int p = 6; p <= st.cfg_table_size && p <= 16; ++p)
      if (attr(p, f) < 0 || attr(p, f) > limits[static_cast<std::size_t>(p - 6)]) wrong(f, p);
    const int last_col = attr(2, f) + len + label - 1;
    if (attr(1, f) > st.msg_row - 2)
      reports.add(field_text(f) + " EXCEEDS LINE" + int_print(st.msg_row - 2) + " BY" + int_print(attr(1, f) - (st.msg_row - 2)));
    if (last_col > st.scr_width)
      reports.add(field_text(f) + " EXCEEDS SCREEN COLUMN" + int_print(st.scr_width) + " BY" + int_print(last_col - st.scr_width));
    // Looking only at later fields reports a pair once. From column 10, a label of 4 and a length
    // of 6 end in column 19, so a neighbour starting at 19 overlaps and one at 20 does not.
    for (int g = f + 1; g <= st.field_count; ++g) {
      if (attr(1, g) != attr(1, f)) continue;
      const int first = attr(2, g) < attr(2, f) ? g : f;
      const int other = first == f ? g : f;
      const int first_last = attr(2, first) + attr(3, first) + attr(4, first) - 1;
      if (attr(2, other) <= first_last)
        reports.add("07-FIELD" + int_print(first) + " OVERFLOWS INTO FIELD" + int_print(other));
    }
  }
  return sound && !reports.any();
}

}  // namespace zel
