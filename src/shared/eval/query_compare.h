#pragma once
// The comparisons of the query language, shared by the evaluator that walks
// the compiled tables and by the flat form of a pass over data records: the
// capitals table, the operand texts, the numeric value of a text, text
// comparison (wildcards, dates, substring search) and number comparison.

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

#include "shared/eval/query_eval.h"

namespace zel {

struct CommonState;

namespace query_detail {

using Table = std::array<unsigned char, 256>;

// The capitals table built from xlat_from / xlat_to: a character found in
// xlat_from becomes its partner in xlat_to (the first occurrence counts).
// It is rebuilt only when the translation strings change.
const Table& capitals(const CommonState& st);

// The text of one operand, copied so that wildcards and dates can be
// applied to it; short texts stay in place, longer ones go to the heap.
class Operand {
 public:
  Operand() = default;
  Operand(const Operand&) = delete;
  Operand& operator=(const Operand&) = delete;

  void set(std::string_view src, const Table* table) {
    n_ = src.size();
    if (n_ <= small_.size()) {
      p_ = small_.data();
    } else {
      big_.resize(n_);
      p_ = big_.data();
    }
    // Through local pointers: a store through a character pointer could
    // otherwise change p_ and n_, which would be read again per character.
    unsigned char* out = p_;
    const std::size_t n = n_;
    const auto* in = reinterpret_cast<const unsigned char*>(src.data());
    if (table == nullptr) {
      if (n > 0) std::memcpy(out, in, n);
    } else {
      const unsigned char* t = table->data();
      for (std::size_t i = 0; i < n; ++i) out[i] = t[in[i]];
    }
  }
  unsigned char* data() { return p_; }
  const unsigned char* data() const { return p_; }
  std::size_t size() const { return n_; }
  unsigned char& operator[](std::size_t i) { return p_[i]; }
  unsigned char operator[](std::size_t i) const { return p_[i]; }
  void shrink(std::size_t n) { n_ = n; }

 private:
  std::array<unsigned char, 96> small_;  // only the first n_ bytes are ever read
  std::vector<unsigned char> big_;
  unsigned char* p_ = small_.data();
  std::size_t n_ = 0;
};

// The numeric value of a text as the number written at its start: blanks
// are ignored wherever they stand, then a sign, digits with at most one
// point, and an exponent (E or D with a signed whole number). The same rule
// as text_value, without allocating for texts of ordinary length.
double number_of(std::string_view text, const Table* table);

// A text comparison of l with r over the shorter length, with comparison
// code op (1 = ... 6 <>). w: 0 no wildcards, 1 the left operand is the
// constant, 2 the right one; scan: substring search for = and <>. Both
// operands may be changed (wildcards filled in, dates turned).
bool compare_text(Operand& l, Operand& r, int w, bool scan, int op, const TodaySource& today);

// True when the first n characters of needle occur in hay.
bool occurs(const Operand& hay, const unsigned char* needle, std::size_t n);

// A number comparison; = and <> within the tolerance.
bool compare_numbers(double a, double b, int op, double tolerance);

}  // namespace query_detail
}  // namespace zel
