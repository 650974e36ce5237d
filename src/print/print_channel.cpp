/*
 * Sends report text to the host's printer, breaking it into lines at a set width and asking for
 * paper when the printer runs out. open() comes first, as it sets the width and the starting
 * column. Text and lines pass through wrapped(), which works out the line breaks, and then through
 * send(), which all output shares and which keeps the error of a failed write in error_. The
 * column moves on only after text was sent, so a repeated write starts from the same place.
 * close() sends a waiting control byte before it lets the printer go.
 */
#include "print/print_channel.h"

#include <algorithm>
#include <vector>

#include "print/print_keys.h"
#include "shared/screen/help_viewer.h"
#include "shared/state/host.h"
#include "shared/state/screen_frame.h"

namespace zel {
namespace {

constexpr int kGlyphSlot = 14;
const std::string kLineEnd = "\r\n";

}  // namespace

// A style other than 2 takes the second set, so no style is refused.
StyleCodes style_codes(int style, bool oki) {
  if (oki) return style == 2 ? StyleCodes{31, 30, 30, 2} : StyleCodes{29, 30, 30, 1};
  return style == 2 ? StyleCodes{14, 20, 0, 2} : StyleCodes{15, 18, 18, 1};
}

// A printer number outside the table gives an empty name, which open() reports as bad_name.
std::string printer_device(Host& host) {
  const CommonState& st = host.state();
  if (!st.printer_dev.contains(st.printer_no)) return "";
  return st.printer_dev(st.printer_no);
}

PrintChannel::~PrintChannel() {
  if (is_open()) host_.printers().close();
}

FileError PrintChannel::open(int width) {
  const std::string device = printer_device(host_);
  if (device.empty()) return FileError::bad_name;
  const FileError e = host_.printers().open(device);
  // The width and column are set even if the device did not open; the caller must look at the
  // result.
  set_width(width);
  col_ = 0;
  pending = 0;
  return e;
}

bool PrintChannel::is_open() const { return host_.printers().is_open(); }

FileError PrintChannel::close() {
  if (!is_open()) return FileError::none;
  // The waiting byte must go out while the printer is still open. Its result is not returned: the
  // caller gets that of the close.
  if (pending != 0) send_pending();
  return host_.printers().close();
}

// Returns true for Enter and false for F3. Help and other keys lead back to the prompt, which is
// drawn again because help may have covered it.
bool PrintChannel::paper_prompt() {
  CommonState& st = host_.state();
  Screen& scr = host_.screen();
  for (;;) {
    clear_message_area(host_);
    scr.set_colour(15, 0);
    scr.locate(st.msg_row, st.win_col);
    scr.print("INSERT PAPER IN PRINTER AND PRESS ENTER KEY, PRESS F3 KEY TO ABORT");
    scr.set_colour(7, 0);
    const int k = read_print_key(host_);
    if (k == print_key::kF4) {
      show_help(host_, "2.11.3");
      continue;
    }
    if (k == print_key::kEnter || k == print_key::kF3) {
      clear_message_area(host_);
      return k == print_key::kEnter;
    }
  }
}

PrintResult PrintChannel::send(const std::string& bytes, bool repeat_after_paper) {
  for (;;) {
    const FileError e = host_.printers().write(bytes);
    if (e == FileError::none) return PrintResult::ok;
    if (e != FileError::out_of_paper) {
      error_ = e;
      return PrintResult::failed;
    }
    if (!paper_prompt()) return PrintResult::stopped;
    // Text is written again in full on the new sheet. A line end or form feed is not: it counts as
    // done once paper is in, so the sheet does not start with an extra feed.
    if (!repeat_after_paper) return PrintResult::ok;
  }
}

std::string PrintChannel::wrapped(std::string_view bytes, int& col) const {
  std::string out;
  out.reserve(bytes.size() + 4);
  // The usual line: printable characters that end before the width.
  if (col + static_cast<int>(bytes.size()) < width_ &&
      std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 32; })) {
    col += static_cast<int>(bytes.size());
    out.assign(bytes);
    return out;
  }
  for (char c : bytes) {
    out += c;
    const unsigned char u = static_cast<unsigned char>(c);
    if (u == 13 || u == 12) col = 0;
    // Control characters are passed on but take up no column.
    if (u < 32) continue;
    if (++col >= width_) {
      out += kLineEnd;
      col = 0;
    }
  }
  return out;
}

PrintResult PrintChannel::text(std::string_view bytes) {
  // Works on a copy, so col_ stays as it was when the write fails or the user stops.
  int col = col_;
  const PrintResult r = send(wrapped(bytes, col), true);
  if (r == PrintResult::ok) col_ = col;
  return r;
}

PrintResult PrintChannel::line(std::string_view bytes) {
  // The line and its end go out together, so that the paper prompt repeats both.
  int col = col_;
  std::string out = wrapped(bytes, col);
  // At width 80, a line of 80 characters was already ended by the wrap, and a second end would
  // leave a blank line. An empty line at column 0 does get its end, which makes the blank line
  // asked for.
  if (!(col == 0 && (col_ != 0 || !bytes.empty()))) out += kLineEnd;  // else the wrap ended the line
  const PrintResult r = send(out, true);
  if (r == PrintResult::ok) col_ = 0;
  return r;
}

PrintResult PrintChannel::line_end() {
  col_ = 0;
  return send(kLineEnd, false);
}

PrintResult PrintChannel::form_feed() {
  col_ = 0;
  return send("\f", false);
}

PrintResult PrintChannel::send_pending() {
  if (pending == 0) return PrintResult::ok;
  const std::string code(1, pending);
  // Cleared before the write, so that a failed byte is not sent again by close().
  pending = 0;
  return send(code, true);
}

PrintResult PrintChannel::glyph_letters(std::string_view text, int column) {
  CommonState& st = host_.state();
  const int h = st.glyph_height, w = st.glyph_width;
  const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::max<int>(st.glyph_max_letters, 0)));
  if (h <= 0 || w <= 0) {
    error_ = FileError::device_error;
    return PrintResult::failed;
  }
  FileSlots& files = host_.files();
  // One record holds one glyph of w * h characters, stored row after row.
  const FileError open = files.open_random(kGlyphSlot, st.pgm_path + "SYMBOLW.LOG", w * h, false);
  if (open != FileError::none) {
    error_ = open;
    return PrintResult::failed;
  }
  std::vector<std::string> glyphs;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = text[i];
    // Records count from 1 while find() counts from 0, hence the step up below; the digit 0 has
    // its record number given directly. Blanks and unknown letters become empty glyphs of full
    // size, so the letters after them keep their place.
    std::size_t k = c == '0' ? 36 : (c != ' ' ? st.xlat_to.find(c) : std::string::npos);
    if (c != '0' && k != std::string::npos) ++k;
    if (k == std::string::npos) {
      glyphs.emplace_back(static_cast<std::size_t>(w * h), ' ');
      continue;
    }
    const FileError e = files.get(kGlyphSlot, static_cast<long>(k));
    if (e == FileError::beyond_end) {  // a letter the file has no glyph for
      glyphs.emplace_back(static_cast<std::size_t>(w * h), ' ');
      continue;
    }
    if (e != FileError::none) {
      files.close(kGlyphSlot);
      error_ = e;
      return PrintResult::failed;
    }
    glyphs.push_back(files.buffer(kGlyphSlot));
  }
  files.close(kGlyphSlot);
  const int saved = width_;
  // Each row is sent as a line of its own, so a paper prompt repeats one row and not the whole
  // text. With w 8, row 2 takes characters 16 to 23 of every glyph.
  for (int r = 0; r < h; ++r) {
    std::string out(static_cast<std::size_t>(std::max(column - 1, 0)), ' ');
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      if (i > 0) out += "    ";
      out += glyphs[i].substr(static_cast<std::size_t>(r * w), static_cast<std::size_t>(w));
    }
    // A row of letters is one printed line however wide it is.
    set_width(static_cast<int>(out.size()) + 1);
    const PrintResult res = line(out);
    if (res != PrintResult::ok) {
      // The width is put back on this way out too, or later text would wrap at the width of the
      // letters.
      set_width(saved);
      return res;
    }
  }
  set_width(saved);
  return PrintResult::ok;
}

}  // namespace zel
