#pragma once
// What the two start-up files of the home (zel.cfg and menu-items.txt) have
// in common: lines of UTF-8 text with blank lines and "#" comments, texts
// that may be quoted to keep their blanks, and errors that name the file and
// the line ("zel.cfg:12: unknown setting frm_x").

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

// A start-up file that is missing or damaged. The message names the file
// and, where there is one, the line; zel reports it and ends with status 1.
struct ConfigError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One line of a start-up file that holds something (not blank, not a
// comment), without its line end.
struct SourceLine {
  int number = 0;
  std::string text;
};

// Splits a file into its lines that hold something (CR LF or LF line ends;
// an end marker of character 26 ends the file).
std::vector<SourceLine> content_lines(std::string_view text);

// Throws ConfigError "<file>:<line>: <what>" (or "<file>: <what>" for line 0).
[[noreturn]] void config_fail(std::string_view file, int line, const std::string& what);

std::string_view trim(std::string_view s);

// A value as it stands in the file, still in UTF-8: quoted ("  A  ") it is
// what lies between the quotes; unquoted it is trimmed. With
// `trailing_comment`, a "#" after a blank (or after the closing quote)
// starts a comment that is not part of the value.
std::string_view raw_value(std::string_view raw, bool trailing_comment, std::string_view file, int line);

// A UTF-8 text in the 8-bit character set; an error names the character.
std::string to_codepage(std::string_view utf8, std::string_view file, int line);

}  // namespace zel
