#include "platform/keyboard.h"

namespace zel::scan {

std::uint8_t alt_letter(char letter) {
  // Scan codes of the letter keys by keyboard row: Q..P, A..L, Z..M.
  static constexpr std::uint8_t kCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                              49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return 0;
  return kCodes[letter - 'A'];
}

std::uint8_t alt_digit(char digit) {
  if (digit == '0') return 129;
  if (digit < '1' || digit > '9') return 0;
  return static_cast<std::uint8_t>(Alt1 + (digit - '1'));
}

}  // namespace zel::scan
