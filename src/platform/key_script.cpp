/*
 * Parses a key script into a flat list of items, then plays that list back as a keyboard. The
 * parser walks decoded characters rather than bytes, resolves brace names through a table and
 * throws at the first error, so a caller gets either the whole list or none of it. Playback keeps
 * one index that only moves forward: snapshots are handed out on the way to the next key.
 */
#include "platform/key_script.h"

#include <map>

#include "platform/codepage.h"
#include "platform/end_signals.h"

namespace zel {
namespace {

// The table is built on the first call and shared afterwards. Lookup is by exact spelling, so
// {enter} is not {ENTER}.
const std::map<std::string, Key, std::less<>>& named_keys() {
  static const auto table = [] {
    std::map<std::string, Key, std::less<>> t{
        {"ENTER", Key::character(kEnter)}, {"ESC", Key::character(kEsc)},
        {"BS", Key::character(kBackspace)}, {"TAB", Key::character(kTab)},
        {"UP", Key::ext(scan::Up)},       {"DOWN", Key::ext(scan::Down)},
        {"LEFT", Key::ext(scan::Left)},   {"RIGHT", Key::ext(scan::Right)},
        {"HOME", Key::ext(scan::Home)},   {"END", Key::ext(scan::End)},
        {"PGUP", Key::ext(scan::PgUp)},   {"PGDN", Key::ext(scan::PgDn)},
        {"INS", Key::ext(scan::Ins)},     {"DEL", Key::ext(scan::Del)},
    };
    for (int n = 1; n <= 10; ++n) {
      // Codes run on from the first key of each row: F10 is 59 + 10 - 1 = 68, and Alt-F4 is 104 +
      // 4 - 1 = 107.
      t.emplace("F" + std::to_string(n), Key::ext(static_cast<std::uint8_t>(scan::F1 + n - 1)));
      t.emplace("ALT-F" + std::to_string(n), Key::ext(static_cast<std::uint8_t>(scan::AltF1 + n - 1)));
    }
    for (char c = 'A'; c <= 'Z'; ++c) t.emplace(std::string("ALT-") + c, Key::ext(scan::alt_letter(c)));
    for (char c = 'A'; c <= 'Z'; ++c) t.emplace(std::string("CTRL-") + c, Key::character(static_cast<std::uint8_t>(c - 'A' + 1)));
    for (char c = '0'; c <= '9'; ++c) t.emplace(std::string("ALT-") + c, Key::ext(scan::alt_digit(c)));
    return t;
  }();
  return table;
}

[[noreturn]] void fail(int line, int col, const std::string& what) {
  throw ScriptError("line " + std::to_string(line) + ", column " + std::to_string(col) + ": " + what);
}

}  // namespace

std::vector<ScriptItem> parse_key_script(std::string_view text) {
  auto decoded = utf8_decode(text);
  if (!decoded) throw ScriptError("line 1, column 1: the script is not UTF-8 text");
  const std::u32string& s = *decoded;
  std::vector<ScriptItem> items;
  int line = 1;
  int col = 1;
  for (std::size_t i = 0; i < s.size(); ++i, ++col) {
    char32_t u = s[i];
    if (u == U'\n') {
      ++line;
      // The loop's own ++col turns this into 1 for the first character of the new line.
      col = 0;
      continue;
    }
    if (u == U'\r') continue;
    if (u == U'{') {
      if (i + 1 < s.size() && s[i + 1] == U'{') {
        items.push_back({false, Key::character('{')});
        ++i;
        ++col;
        continue;
      }
      std::size_t close = s.find(U'}', i + 1);
      if (close == std::u32string::npos) fail(line, col, "a brace that is never closed");
      std::u32string inner = s.substr(i + 1, close - i - 1);
      // Checked before the comment case, so a comment cannot span lines either.
      if (inner.find(U'\n') != std::u32string::npos) fail(line, col, "a key name that runs over a line end");
      if (!inner.empty() && inner[0] == U'#') {  // a comment
        // The position moves to the closing brace and the loop steps past it: for {UP} at column
        // 5, col becomes 8 here and 9 for the next character.
        col += static_cast<int>(close - i);
        i = close;
        continue;
      }
      std::string name;
      // No key name contains '?', so a non-ASCII name ends as an unknown key with a printable
      // message.
      for (char32_t c : inner) name.push_back(c < 128 ? static_cast<char>(c) : '?');
      if (name == "SNAP") {
        items.push_back({true, {}});
      } else {
        auto it = named_keys().find(name);
        if (it == named_keys().end()) fail(line, col, "unknown key {" + name + "}");
        items.push_back({false, it->second});
      }
      col += static_cast<int>(close - i);
      i = close;
      continue;
    }
    auto ch = from_unicode(u);
    if (!ch) fail(line, col, "a character that has no 8-bit form");
    items.push_back({false, Key::character(*ch)});
  }
  return items;
}

KeyScript::KeyScript(std::vector<ScriptItem> items, std::function<void(const Screen&)> snapshot)
    : items_(std::move(items)), snapshot_(std::move(snapshot)) {}

Key KeyScript::wait(const Screen& screen) {
  while (next_ < items_.size() && items_[next_].snap) {
    if (snapshot_) snapshot_(screen);
    ++next_;
  }
  // Thrown before next_ moves, so the pending key is not consumed.
  if (const int s = end_signal()) throw EndAsked(s);
  if (next_ == items_.size()) throw KeysExhausted();
  return items_[next_++].key;
}

}  // namespace zel
