/*
 * Keeps the cell grid in one row-by-row vector and changes it through cursor printing or direct
 * placement. Printing wraps and scrolls, while put() clips and leaves the cursor alone. Changes to
 * the cells or the cursor position raise version_.
 */
#include "platform/screen.h"

#include <algorithm>

#include "platform/codepage.h"

namespace zel {

Screen::Screen(int rows, int cols)
    : rows_(rows), cols_(cols), cells_(static_cast<std::size_t>(rows * cols)) {}

void Screen::clear() {
  std::fill(cells_.begin(), cells_.end(), Cell{' ', colour_});
  row_ = 1;
  col_ = 1;
  ++version_;
}

void Screen::locate(int row, int col) {
  row_ = std::clamp(row, 1, rows_);
  col_ = std::clamp(col, 1, cols_);
  ++version_;
}

// Affects later output only; no cell changes, so version_ stays.
void Screen::set_colour(int fg, int bg) {
  colour_.fg = static_cast<std::uint8_t>(std::clamp(fg, 0, 31));
  colour_.bg = static_cast<std::uint8_t>(std::clamp(bg, 0, 7));
}

void Screen::print(std::string_view text) {
  for (char c : text) put_char(static_cast<std::uint8_t>(c));
  ++version_;
}

// The wrap comes at once: writing the last cell of the last row already scrolls. The caller raises
// version_.
void Screen::put_char(std::uint8_t ch) {
  cell(row_, col_) = Cell{ch, colour_};
  ++col_;
  if (col_ > cols_) {
    col_ = 1;
    if (row_ == rows_) scroll_up(); else ++row_;
  }
}

void Screen::newline() {
  col_ = 1;
  if (row_ == rows_) scroll_up(); else ++row_;
  ++version_;
}

void Screen::scroll_up() {
  std::move(cells_.begin() + cols_, cells_.end(), cells_.begin());
  std::fill(cells_.end() - cols_, cells_.end(), Cell{' ', colour_});
}

void Screen::put(int row, int col, std::string_view text, Colour colour) {
  if (row < 1 || row > rows_) return;
  for (char c : text) {
    // Columns left of the screen are skipped but counted: "ABCD" put at column -1 shows C in
    // column 1.
    if (col >= 1 && col <= cols_) cell(row, col) = Cell{static_cast<std::uint8_t>(c), colour};
    ++col;
  }
  ++version_;
}

void Screen::set_cursor_shape(int start, int stop) {
  cursor_start_ = start;
  cursor_stop_ = stop;
  ++version_;
}

const Cell& Screen::at(int row, int col) const {
  // Static, so the returned reference stays valid for positions off the screen.
  static const Cell blank;
  if (row < 1 || row > rows_ || col < 1 || col > cols_) return blank;
  return cells_[static_cast<std::size_t>((row - 1) * cols_ + (col - 1))];
}

std::string Screen::row_text(int row) const {
  std::string out;
  out.reserve(static_cast<std::size_t>(cols_));
  for (int c = 1; c <= cols_; ++c) out.push_back(static_cast<char>(at(row, c).ch));
  return out;
}

std::string Screen::as_text() const {
  std::string out;
  for (int r = 1; r <= rows_; ++r) {
    std::string line = to_utf8(row_text(r));
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line;
    out += '\n';
  }
  return out;
}

}  // namespace zel
