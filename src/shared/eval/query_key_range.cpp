#include "shared/eval/query_key_range.h"

#include <algorithm>
#include <string>

#include "shared/state/common_state.h"

namespace zel {
namespace {

constexpr int kOr = 12;
constexpr int kConstant = 4;

bool field_operand(const CommonState& st, int c, int side) {
  const int kind = st.query_conds(side, c);
  return kind == 1 || kind == 2;
}

// The number of entries of set s that lie inside the term table.
int entries(const CommonState& st, int s) {
  return std::clamp<int>(st.query_sets(2, s), 0, st.query_terms.upper(0));
}

// A condition number of the compiled query, or 0 for anything else.
int condition(const CommonState& st, int term) {
  return term > 0 && st.query_conds.contains(7, term) ? term : 0;
}

// Whether condition c, with the key field on `key_side`, compares in an
// order other than the index's order of characters: as numbers, or as
// dates turned into year, month and day (a comparison over 8 or 10
// characters with a constant that has "-" or "/" at positions 3 and 6).
// A key range would then pass records the query accepts.
bool other_order(const CommonState& st, int c, int key_side) {
  if (st.query_conds(key_side, c) == 2) return true;
  const int other = key_side == 1 ? 5 : 1;
  const int start = st.query_conds(other + 1, c);
  const int n = std::min<int>(st.query_conds(key_side + 2, c), st.query_conds(other + 2, c));
  if ((n != 8 && n != 10) || start < 1 || static_cast<std::size_t>(start) + 5 > st.query_values.size()) return false;
  const char third = st.query_values[static_cast<std::size_t>(start) + 1];
  const char sixth = st.query_values[static_cast<std::size_t>(start) + 4];
  return third == sixth && (third == '-' || third == '/');
}

}  // namespace

void derive_query_key_range(CommonState& st) {
  st.key_op = 0;
  const int sets = st.query_sets.upper(1);
  st.key_range_on = 1;
  for (int s = 1; s <= sets && st.key_range_on == 1; ++s) {
    for (int i = 1; i <= entries(st, s); i += 2) {
      const int c = condition(st, st.query_terms(i, s));
      if (c == 0) continue;
      for (int side : {1, 5}) {
        const int f = st.query_conds(side + 1, c);
        if (field_operand(st, c, side) && !(st.field_attr.contains(11, f) && st.field_attr(11, f) > 0))
          st.key_range_on = 0;
      }
    }
  }

  if (sets >= 2 && st.query_sets(2, 2) > 0) return;
  const int m = entries(st, 1);
  if (m > 1)
    for (int i = 2; i <= m; i += 2)
      if (st.query_terms(i, 1) == kOr) return;

  int counted = 0;
  for (int i = 1; i <= m; i += 2) {
    const int c = condition(st, st.query_terms(i, 1));
    if (c == 0) continue;
    int key_side = 0;
    for (int side : {1, 5})
      if (key_side == 0 && field_operand(st, c, side) && st.query_conds(side + 1, c) == st.key_field) key_side = side;
    if (key_side == 0) continue;
    const int other = key_side == 1 ? 5 : 1;
    if (st.query_conds(other, c) != kConstant) break;
    const int start = st.query_conds(other + 1, c), len = std::max<int>(st.query_conds(other + 2, c), 0);
    st.key_value = start >= 1 && static_cast<std::size_t>(start) <= st.query_values.size() + 1
                       ? st.query_values.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(len))
                       : std::string();
    // Beyond the key's length the constant is never compared.
    if (st.key_len > 0 && st.key_value.size() > static_cast<std::size_t>(st.key_len))
      st.key_value.resize(static_cast<std::size_t>(st.key_len));
    if (st.key_value.find('*') != std::string::npos || other_order(st, c, key_side)) {
      st.key_op = 0;
      break;
    }
    int op = st.query_conds(4, c);
    if (op < 1 || op > 6) {  // no comparison code: damaged tables give no range
      st.key_op = 0;
      break;
    }
    if (key_side == 5) {
      // Read as the key field compared with the constant.
      static constexpr int kMirror[] = {0, 1, 4, 5, 2, 3, 6};
      op = kMirror[op];
    }
    st.key_op = static_cast<std::int16_t>(op);
    const bool scan = st.query_flags.contains(c) && st.query_flags(c) == 1;
    if (scan || ++counted == 2) {
      st.key_op = 0;
      break;
    }
  }
  if (st.key_op == 6) st.key_op = 0;
}

namespace {

// The first n characters of text, padded with blanks to n.
std::string first(std::string_view text, std::size_t n) {
  std::string out(text.substr(0, std::min(n, text.size())));
  out.resize(n, ' ');
  return out;
}

}  // namespace

int KeyBounds::compare_key(std::string_view key) const { return first(key, value.size()).compare(value); }

int KeyBounds::compare_group(std::string_view group_key) const {
  const std::size_t m = std::min<std::size_t>(value.size(), 9);
  return first(group_key, m).compare(std::string_view(value).substr(0, m));
}

KeyBounds key_bounds(const CommonState& st) {
  KeyBounds b;
  if (st.key_op < 1 || st.key_op > 5) return b;
  b.op = st.key_op;
  b.value = st.key_value;
  if (st.key_len > 0 && b.value.size() > static_cast<std::size_t>(st.key_len))
    b.value.resize(static_cast<std::size_t>(st.key_len));
  return b;
}

}  // namespace zel
