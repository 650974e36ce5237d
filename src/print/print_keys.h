#pragma once
// ZELPRINT's own key routine: F1 to F4 give the codes 5 to 8, End gives 9,
// any other key its character translated by the case table (letters in
// capitals); other extended keys give 0.

#include <optional>

namespace zel {

class Host;

namespace print_key {
constexpr int kF1 = 5;
constexpr int kF2 = 6;
constexpr int kF3 = 7;
constexpr int kF4 = 8;
constexpr int kEnd = 9;
constexpr int kEnter = 13;
}  // namespace print_key

// Waits for one key.
int read_print_key(Host& host);
// Without waiting: the code of an F1, F2 or F3 typed ahead (a key that ends
// the report), taken out; the other keys typed ahead stay for the prompts
// that follow.
std::optional<int> poll_print_key(Host& host);

// True for F1, F2 and F3, which end a report.
inline bool ends_report(int code) { return code >= print_key::kF1 && code <= print_key::kF3; }

}  // namespace zel
