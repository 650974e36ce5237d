#pragma once
// The configured entries of the common state by the names zel.cfg sets them
// with: every scalar with its member and, for numbers, the range a sound
// value lies in; and the configured arrays with their number of subscripts.
// This table is the one place that says which entries are configured.

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "shared/state/common_state.h"

namespace zel {

using ScalarMember =
    std::variant<std::int16_t CommonState::*, float CommonState::*, double CommonState::*, Text CommonState::*>;

struct ScalarSetting {
  std::string_view name;
  ScalarMember member;
  double low = 0;  // the range of a number; unused for texts
  double high = 0;
};

using ArrayMember = std::variant<IntArray<1> CommonState::*, IntArray<2> CommonState::*,
                                 TextArray<1> CommonState::*>;

struct ArraySetting {
  std::string_view name;
  ArrayMember member;
  int subscripts = 1;
};

std::span<const ScalarSetting> scalar_settings();
std::span<const ArraySetting> array_settings();

// The setting of that name, or nullptr.
const ScalarSetting* find_scalar_setting(std::string_view name);
const ArraySetting* find_array_setting(std::string_view name);

}  // namespace zel
