/*
 * Keeps a report's running sums in one flat vector, a row per level, with the record count as an
 * extra last column. reset sizes it and comes first: before that, at throws and add does nothing.
 */
#include "print/report_totals.h"

#include <algorithm>
#include <stdexcept>

namespace zel {

int summary_class(int kind) {
  if (kind == 2 || kind == 6) return 2;
  return kind >= 1 && kind <= 10 ? 1 : 0;
}

void ReportTotals::reset(int fields, int breaks) {
  fields_ = std::max(fields, 0);
  levels_ = std::max(breaks, 0) + 1;
  cells_.assign(static_cast<std::size_t>(fields_ + 1) * static_cast<std::size_t>(levels_), 0.0);
}

// With 3 fields and 2 breaks a row has 4 cells, so field 2 at level 3 is cell 2 * 4 + 1 = 9; field
// 4 is the count column.
std::size_t ReportTotals::index(int field, int level) const {
  if (field < 1 || field > fields_ + 1 || level < 1 || level > levels_)
    throw std::out_of_range("report totals: field or level out of range");
  return static_cast<std::size_t>(level - 1) * static_cast<std::size_t>(fields_ + 1) + static_cast<std::size_t>(field - 1);
}

void ReportTotals::add(int field, double value) {
  for (int k = 1; k <= levels_; ++k) at(field, k) += value;
}

void ReportTotals::count_record() {
  for (int k = 1; k <= levels_; ++k) count(k) += 1;
}

// Counts are cleared along with the sums, so averages restart too; a k above the number of levels
// is capped.
void ReportTotals::clear_levels(int k) {
  for (int level = 1; level <= std::min(k, levels_); ++level)
    for (int f = 1; f <= fields_ + 1; ++f) at(f, level) = 0;
}

}  // namespace zel
