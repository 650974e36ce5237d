#pragma once
// Arrays of the common state: 1-based, with one to three subscripts, sized
// once from the configured limits. A subscript out of range is a reported
// error (StateRangeError, which ends zel with its message), never undefined
// behaviour.

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zel {

struct StateRangeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

template <class T, std::size_t N>
class StateArray {
 public:
  explicit StateArray(const char* name) : name_(name) {}

  // Sizes the array: subscript k runs from 1 to upper[k]. Contents are
  // cleared.
  void dim(const std::array<int, N>& upper) {
    upper_ = upper;
    std::size_t n = 1;
    for (int u : upper_) n *= static_cast<std::size_t>(u > 0 ? u : 0);
    cells_.assign(n, T{});
  }
  // Sets every element back to its empty value, keeping the size.
  void clear() { std::fill(cells_.begin(), cells_.end(), T{}); }

  int upper(std::size_t k = 0) const { return upper_[k]; }
  const char* name() const { return name_; }

  template <class... I>
  T& operator()(I... i) {
    static_assert(sizeof...(I) == N, "one subscript per dimension");
    return cells_[offset({static_cast<int>(i)...})];
  }
  template <class... I>
  const T& operator()(I... i) const {
    static_assert(sizeof...(I) == N, "one subscript per dimension");
    return cells_[offset({static_cast<int>(i)...})];
  }
  // True when the subscripts lie inside the array.
  template <class... I>
  bool contains(I... i) const {
    std::array<int, N> sub{static_cast<int>(i)...};
    for (std::size_t k = 0; k < N; ++k)
      if (sub[k] < 1 || sub[k] > upper_[k]) return false;
    return true;
  }

 private:
  std::size_t offset(const std::array<int, N>& sub) const {
    std::size_t at = 0;
    for (std::size_t k = 0; k < N; ++k) {
      if (sub[k] < 1 || sub[k] > upper_[k]) fail(sub);
      at = at * static_cast<std::size_t>(upper_[k]) + static_cast<std::size_t>(sub[k] - 1);
    }
    return at;
  }
  [[noreturn]] void fail(const std::array<int, N>& sub) const {
    std::string s = std::string("subscript out of range: ") + name_ + "(";
    for (std::size_t k = 0; k < N; ++k) s += (k ? "," : "") + std::to_string(sub[k]);
    s += ")";
    throw StateRangeError(s);
  }

  const char* name_;
  std::array<int, N> upper_{};
  std::vector<T> cells_;
};

using Text = std::string;  // a byte string in the 8-bit character set

template <std::size_t N>
using IntArray = StateArray<std::int16_t, N>;
template <std::size_t N>
using TextArray = StateArray<Text, N>;

}  // namespace zel
