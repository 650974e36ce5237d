#pragma once
// The line editor that reads a value into a fixed input area, and the
// one-key answer. Both report how the user ended input as a key code:
// 1 ordinary end, 3 up, 4 down, 5-7 F1-F3, 8 back out, 9 End, 10 F6,
// 11 F4 (help), 12 right arrow, 14 F5, 16 Home, 19 / 27 PgUp / PgDn,
// 20 Enter, 40-43 F7-F10, 53 the note-pad key. The editor's mode is the
// common state's state_code (0 normal, 2, 6 and 20 the special modes).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zel {

class Host;
struct CommonState;

namespace key_code {
constexpr int kOrdinary = 1;
constexpr int kUp = 3;
constexpr int kDown = 4;
constexpr int kF1 = 5;
constexpr int kF2 = 6;
constexpr int kF3 = 7;
constexpr int kBack = 8;
constexpr int kEnd = 9;
constexpr int kF6 = 10;
constexpr int kHelp = 11;  // F4
constexpr int kRight = 12;
constexpr int kF5 = 14;
constexpr int kHome = 16;
constexpr int kPgUp = 19;
constexpr int kEnter = 20;
constexpr int kPgDn = 27;
constexpr int kNotePad = 53;
}  // namespace key_code

struct EditOptions {
  bool menu_letter = false;  // a letter on the first position ends input
  bool names_only = false;   // only letters, digits and blanks are taken
};

// Edits `buffer` (as wide as columns first .. last) at the cursor's row,
// starting at the cursor's column; returns the key code. Ctrl-K blanks the
// area from the cursor to its end and input goes on. The buffer comes
// back translated through the translation tables when something was typed.
int line_edit(Host& host, std::string& buffer, int first, int last, EditOptions options = {});

// What was typed into an input area: the buffer without its trailing
// blanks and "_" fill.
std::string input_text(std::string_view buffer);

struct KeyAnswer {
  std::uint8_t ch = 0;  // the translated character of an ordinary key
  int key_code = 0;     // 1, or scan code - 54 for F1-F4 (5-8) and the note-pad key (53)
  bool echoed = false;  // the key was shown: the cursor stands one column after it
};
// Waits for one key and echoes it (the one-key answer).
KeyAnswer get_key(Host& host);

// Without waiting: the key code (5-7) of an F1, F2 or F3 typed ahead, taken
// out (a long run looks for the key that stops it), or 0; the other keys
// typed ahead stay for the prompts that follow.
int waiting_stop_key(Host& host);

// Replaces every character of `value` found in xlat_from by its partner in
// xlat_to.
std::string prepare_for_storage(const CommonState& state, std::string_view value);

// What prepare_for_storage makes of each of the 256 characters under the
// state's xlat_from and xlat_to, for loops over many values. The table
// stays valid until the next call on this thread.
const std::array<std::uint8_t, 256>& storage_translation(const CommonState& state);

}  // namespace zel
