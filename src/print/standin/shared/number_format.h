#pragma once
// Stand-in until the shared report modules land (deleted then).
#include <string>
#include <string_view>
namespace zel {
struct CommonState;
struct FormattedNumber { std::string text; bool overflow = false; };
FormattedNumber format_number(std::string_view text, int width, int decimals);
std::string exponent_form(std::string_view text, int width);
int field_decimals(const CommonState& state, int field);
bool is_numeric_field(const CommonState& state, int field);
std::string thousands_separators(const CommonState& state, std::string_view text, int field);
}  // namespace zel
