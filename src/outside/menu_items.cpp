/*
 * Parses the item lines and stores each item's code, text and flag in the text table under its
 * number. A line is stored only after all its parts have passed, but the lines before a bad one
 * are in the table already when the error is thrown.
 */
#include "outside/menu_items.h"

#include <charconv>
#include <map>

namespace zel {

void read_menu_items(std::string_view text, std::string_view file, CommonState& state) {
  constexpr std::size_t kLongestCode = 3;  // the widest menu answer area
  std::map<int, int> first_line;           // item number -> line
  for (const SourceLine& l : content_lines(text)) {
    std::string_view rest = l.text;
    std::string_view part[3];
    // Only the first three bars divide the line. From 12|AB|Y|IN|OUT the parts are 12, AB and Y,
    // and rest keeps IN|OUT, bar included.
    for (auto& p : part) {
      std::size_t bar = rest.find('|');
      if (bar == std::string_view::npos) config_fail(file, l.number, "not a menu item (number|code|Y-or-N|text)");
      p = rest.substr(0, bar);
      rest = rest.substr(bar + 1);
    }
    std::string_view number_text = trim(part[0]);
    int number = 0;
    auto [end, ec] = std::from_chars(number_text.data(), number_text.data() + number_text.size(), number);
    // The table's own upper bound limits the number, which keeps the writes below inside the
    // table.
    const int last = state.text_table.upper(1);
    // from_chars stops at the first character that is no digit, so 12x is caught by the end test
    // and an empty number by ec.
    if (ec != std::errc() || end != number_text.data() + number_text.size() || number < 1 || number > last)
      config_fail(file, l.number,
                  "bad item number " + std::string(number_text) + ": a number from 1 to " + std::to_string(last));
    // emplace leaves an existing entry alone, so it->second is still the line of the first use.
    if (auto [it, fresh] = first_line.emplace(number, l.number); !fresh)
      config_fail(file, l.number,
                  "item " + std::to_string(number) + " is given twice (first on line " + std::to_string(it->second) + ")");

    // The length is tested after conversion to the code page, not on the bytes of the file.
    std::string code = to_codepage(trim(part[1]), file, l.number);
    if (code.empty() || code.size() > kLongestCode || code.find(' ') != std::string::npos)
      config_fail(file, l.number, "bad code \"" + std::string(trim(part[1])) + "\" of item " + std::to_string(number) +
                                      ": one to three characters without blanks");
    std::string_view flag = trim(part[2]);
    if (flag != "Y" && flag != "N")
      config_fail(file, l.number, "bad flag \"" + std::string(flag) + "\" of item " + std::to_string(number) + ": Y or N");
    std::string item_text = to_codepage(raw_value(rest, false, file, l.number), file, l.number);
    if (item_text.empty()) config_fail(file, l.number, "item " + std::to_string(number) + " has no text");

    state.text_table(1, number) = code;
    state.text_table(2, number) = item_text;
    state.text_table(3, number) = std::string(flag);
  }
}

}  // namespace zel
