// The printer channel: line width and wrapping, raw and plain-text routes,
// the control codes of the print styles, and the large glyph letters of
// the demo's SYMBOLW.LOG.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "print/print_channel.h"
#include "test_host.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

// Gives each test its own home with one printer and a copy of the demo's glyph file. A test sets
// its route, prints through a PrintChannel and then compares the bytes of the file the route
// names.
class Channel : public ::testing::Test {
 protected:
  Channel() {
    CommonState& st = t.state();
    st.printer_no = 1;
    st.printer_dev(1) = "LPT1:";
    st.glyph_height = 7;
    st.glyph_width = 10;
    st.glyph_max_letters = 8;
    // A letter's place in this string is its record number in the glyph file: A is 1, Z is 26, and
    // 0 comes last as 36.
    st.xlat_to = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";
    fs::copy_file(fs::path(ZEL_DEMO_DIR) / "C" / "SYMBOLW.LOG", t.home().path() / "C" / "SYMBOLW.LOG");
  }
  std::string printed(const std::string& name) const {
    // Read as binary, so that the comparisons see CR LF and control codes unchanged.
    std::ifstream in(t.home().path() / "print" / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string glyph(int k, int row) const {
    std::ifstream in(t.home().path() / "C" / "SYMBOLW.LOG", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    // Records are 70 bytes, 7 rows of 10, with nothing between them; k counts from 1 and row from
    // 0. Row 2 of record 36 starts at 35 * 70 + 2 * 10 = 2470.
    return s.str().substr(static_cast<std::size_t>((k - 1) * 70 + row * 10), 10);
  }
  TestHost t;
};

TEST_F(Channel, LinesWrapAtTheWidthAndALineOfExactlyTheWidthEndsOnce) {
  t.host().printers().route("LPT1:", PrinterRoute{"print/raw.prn", "", false});
  PrintChannel c(t.host());
  ASSERT_EQ(c.open(10), FileError::none);
  EXPECT_EQ(c.line("0123456789"), PrintResult::ok);
  EXPECT_EQ(c.line("0123456789AB"), PrintResult::ok);
  EXPECT_EQ(c.line(""), PrintResult::ok);
  EXPECT_EQ(c.line("\x81\x0F"), PrintResult::ok);  // 8-bit letters and codes as they are
  EXPECT_EQ(c.form_feed(), PrintResult::ok);
  EXPECT_EQ(c.close(), FileError::none);
  // The full first line gets one line end, not a second empty line. The 12 letters split into 10
  // and 2, the empty line still ends, and the form feed has no line end of its own.
  EXPECT_EQ(printed("raw.prn"), "0123456789\r\n0123456789\r\nAB\r\n\r\n\x81\x0F\r\n\f");
}

TEST_F(Channel, PlainTextRouteWritesUtf8WithoutPitchCodes) {
  t.host().printers().route("LPT1:", PrinterRoute{"print/lpt1.txt", "", true});
  PrintChannel c(t.host());
  ASSERT_EQ(c.open(80), FileError::none);
  const StyleCodes oki = style_codes(3, true);
  EXPECT_EQ(c.line(std::string(1, oki.on) + "M\x81LLER" + oki.off + "\x0E\x14\x12"), PrintResult::ok);
  EXPECT_EQ(c.form_feed(), PrintResult::ok);
  c.close();
  // The style codes are gone, byte 81 has become a two-byte UTF-8 letter and the line ends in LF
  // alone, but the form feed stays.
  EXPECT_EQ(printed("lpt1.txt"), "M\xC3\xBCLLER\n\f");
}

TEST(StyleCodes, BothPrinterTypes) {
  struct Case {
    int style;
    bool oki;
    int on, off, pending, step;
  };
  // The pending code equals the off code except for style 2 on the printer that is not OKI, where
  // it is 0.
  for (const Case c : {Case{2, false, 14, 20, 0, 2}, Case{3, false, 15, 18, 18, 1}, Case{2, true, 31, 30, 30, 2},
                       Case{3, true, 29, 30, 30, 1}}) {
    const StyleCodes s = style_codes(c.style, c.oki);
    EXPECT_EQ(s.on, c.on);
    EXPECT_EQ(s.off, c.off);
    EXPECT_EQ(s.pending, c.pending);
    EXPECT_EQ(s.step, c.step);
  }
}

TEST_F(Channel, GlyphLettersComeFromTheGlyphFileSideBySide) {
  t.host().printers().route("LPT1:", PrinterRoute{"print/raw.prn", "", false});
  t.state().glyph_max_letters = 3;
  PrintChannel c(t.host());
  ASSERT_EQ(c.open(80), FileError::none);
  // A, B and 0 are records 1, 2 and 36; a letter beyond the maximum is cut.
  EXPECT_EQ(c.glyph_letters("AB0C", 3), PrintResult::ok);
  c.close();
  std::string want;
  // Starting at column 3 puts two blanks in front, and four blanks part the letters. Each line is
  // 2 + 10 + 4 + 10 + 4 + 10 = 40 wide, so none wraps at 80.
  for (int r = 0; r < 7; ++r) want += "  " + glyph(1, r) + "    " + glyph(2, r) + "    " + glyph(36, r) + "\r\n";
  EXPECT_EQ(printed("raw.prn"), want);
  // Guards the comparison above, which would prove little if the helper returned the same bytes
  // for every letter.
  EXPECT_NE(glyph(1, 0), glyph(2, 0));
  EXPECT_EQ(glyph(1, 0), "  ######  ");
}

TEST_F(Channel, MissingGlyphFileIsADeviceError) {
  // Removes only the copy in the test's home. Opening the channel still succeeds without it; the
  // failure comes when letters are asked for.
  fs::remove(t.home().path() / "C" / "SYMBOLW.LOG");
  PrintChannel c(t.host());
  ASSERT_EQ(c.open(80), FileError::none);
  EXPECT_EQ(c.glyph_letters("AB", 1), PrintResult::failed);
}

}  // namespace
}  // namespace zel
