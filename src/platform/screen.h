#pragma once
// The text screen as the programs see it: a grid of cells, each an 8-bit
// character and a colour, with a cursor. Printing behaves as on a PC text
// screen: it advances the cursor, continues on the next row past the last
// column, and passing the last row scrolls the screen up.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

// Foreground 0-15 (16-31: the same colour blinking), background 0-7.
struct Colour {
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  bool operator==(const Colour&) const = default;
};

struct Cell {
  std::uint8_t ch = ' ';
  Colour colour;
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  explicit Screen(int rows = 25, int cols = 80);

  int rows() const { return rows_; }
  int cols() const { return cols_; }

  // Blanks every cell in the current colour; the cursor goes to row 1, column 1.
  void clear();
  // Moves the cursor; rows and columns are 1-based and clamped to the screen.
  void locate(int row, int col);
  int row() const { return row_; }
  int col() const { return col_; }

  void set_colour(int fg, int bg);
  Colour colour() const { return colour_; }

  // Prints bytes at the cursor in the current colour and advances it.
  void print(std::string_view text);
  // Moves the cursor to column 1 of the next row, scrolling on the last row.
  void newline();
  // Writes bytes at a position without moving the cursor or scrolling;
  // what falls beyond the row is dropped.
  void put(int row, int col, std::string_view text, Colour colour);

  void show_cursor(bool visible) { cursor_visible_ = visible; }
  bool cursor_visible() const { return cursor_visible_; }
  // The cursor's shape as the scan lines it covers (start, stop); a start
  // in the upper half of the cell is a half-height or block cursor.
  void set_cursor_shape(int start, int stop);
  int cursor_start() const { return cursor_start_; }
  int cursor_stop() const { return cursor_stop_; }

  const Cell& at(int row, int col) const;
  // The characters of a row as bytes (80 of them on an 80-column screen).
  std::string row_text(int row) const;
  // The whole screen as UTF-8 text, one line per row, trailing blanks removed.
  std::string as_text() const;

  // Counts every change, so that a renderer can tell whether it must redraw.
  std::uint64_t version() const { return version_; }

 private:
  void put_char(std::uint8_t ch);
  void scroll_up();
  Cell& cell(int row, int col) { return cells_[static_cast<std::size_t>((row - 1) * cols_ + (col - 1))]; }

  int rows_;
  int cols_;
  std::vector<Cell> cells_;
  int row_ = 1;
  int col_ = 1;
  Colour colour_;
  bool cursor_visible_ = false;
  int cursor_start_ = 6;
  int cursor_stop_ = 7;
  std::uint64_t version_ = 0;
};

}  // namespace zel
