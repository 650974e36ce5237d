#pragma once
// The sort key of a record: one part per row of sort_spec, in row order.
// A numeric field's part is its value right-aligned in its length + 3 with
// at least two decimals; a negative value is written so that it sorts in
// numeric order below every other value (a mark below the blank, then the
// digits of its magnitude filled with zeros and complemented). A date
// month-day-year becomes year, month, day. Any other field gives the
// compared part, blank-filled to the field length. Every part is
// translated through xlat_from / xlat_to, and a descending part then has
// each character x below 158 turned into 158 - x.

#include <string>
#include <vector>

#include "platform/clock.h"
#include "shared/state/state_array.h"

namespace zel {

struct CommonState;

struct SortKeyPart {
  int field = 0;
  int start = 1;        // of the compared part, 1-based
  int compared = 0;     // length of the compared part
  int length = 0;       // of the part in the key
  int decimals = 0;     // numeric parts
  bool numeric = false;
  bool descending = false;
};

class SortKeyPlan {
 public:
  // The parts of sort_spec's used rows (up to the first row without a
  // field); rows naming no field of the view are passed over.
  SortKeyPlan(const CommonState& state, Date today);
  const std::vector<SortKeyPart>& parts() const { return parts_; }
  // The sum of the part lengths.
  int key_len() const { return key_len_; }
  // The key of the record whose values are in field_value.
  Text key(const CommonState& state) const;

 private:
  Text part_text(const CommonState& state, const SortKeyPart& p) const;
  std::vector<SortKeyPart> parts_;
  int key_len_ = 0;
  Date today_;
  unsigned char xlat_[256];
};

// The numeric part of a value in `width` columns with `decimals` decimals.
Text numeric_key(std::string_view value, int width, int decimals);

}  // namespace zel
