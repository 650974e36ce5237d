#pragma once
// The output channel of a printed report: the printer device of the
// current printer number, written line by line with the line width of the
// current pitch (a line that reaches the width ends there, as the printer
// wraps it), the control codes of the print styles of both printer types,
// the code left pending until the next line start, large glyph letters from
// SYMBOLW.LOG, and the paper prompt: when the printer is out of paper the
// user inserts paper and the output is tried again, or ends the report.

#include <string>
#include <string_view>

#include "platform/drives.h"

namespace zel {

class Host;

// How an output ended.
enum class PrintResult {
  ok,
  stopped,  // F3 at the paper prompt: the report ends
  failed,   // a device error (a full disk, a command that ended): the report ends
};

// The codes of a print style (2 expanded, 3 compressed) on a printer type.
struct StyleCodes {
  char on = 0;
  char off = 0;
  char pending = 0;  // 0: none
  int step = 1;      // columns per character
};
StyleCodes style_codes(int style, bool oki);

class PrintChannel {
 public:
  explicit PrintChannel(Host& host) : host_(host) {}
  ~PrintChannel();
  PrintChannel(const PrintChannel&) = delete;
  PrintChannel& operator=(const PrintChannel&) = delete;

  // Opens the device of the current printer with line width `width`.
  FileError open(int width);
  bool is_open() const;
  // Sets the line width (the channel is re-opened on the same device).
  void set_width(int width) { width_ = width > 0 ? width : 1; }
  int width() const { return width_; }
  // Sends the pending code, then closes; a command that failed or bytes
  // that could not be stored give an error.
  FileError close();

  // Text at the current place; a line that reaches the width wraps.
  PrintResult text(std::string_view bytes);
  // A line and its line end; a line exactly as wide as the width gets no
  // line end of its own (the wrap ended it).
  PrintResult line(std::string_view bytes);
  // The line end, and the form feed (not repeated after the paper prompt).
  PrintResult line_end();
  PrintResult form_feed();

  // The code sent at the next line start, 0 for none.
  char pending = 0;
  PrintResult send_pending();

  // Style-4 letters: the glyphs of the first letters of `text` (at most
  // glyph_max_letters), drawn from column `column`, glyph_height lines.
  PrintResult glyph_letters(std::string_view text, int column);

  // The error of the last failed output.
  FileError error() const { return error_; }

 private:
  PrintResult send(const std::string& bytes, bool repeat_after_paper);
  // The bytes with a line end wherever a line reaches the width; `col` is
  // the column before and after.
  std::string wrapped(std::string_view bytes, int& col) const;
  // The paper prompt; true when the user asks to try again.
  bool paper_prompt();

  Host& host_;
  int width_ = 80;
  int col_ = 0;  // characters on the current line so far
  FileError error_ = FileError::none;
};

// The printer number's device name, "" when there is none.
std::string printer_device(Host& host);

}  // namespace zel
