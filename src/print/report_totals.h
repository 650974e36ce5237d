#pragma once
// The totals of a report: one double-precision accumulator per field and
// level, and the record count of each level's group. Level k (1 .. breaks)
// is the current group of break level k, level breaks + 1 the grand total.
// The matrix is as wide as the view has fields, so any view can be
// reported.

#include <vector>

namespace zel {

struct CommonState;

// The summary class of a field from its derived kind: 0 not totalled,
// 1 totalled, 2 totalled by recomputing its statement on the totals.
int summary_class(int kind);
// Kinds 5 to 10 are printed as averages.
inline bool averaged_kind(int kind) { return kind >= 5 && kind <= 10; }

class ReportTotals {
 public:
  void reset(int fields, int breaks);
  int levels() const { return levels_; }
  double& at(int field, int level) { return cells_[index(field, level)]; }
  double& count(int level) { return cells_[index(fields_ + 1, level)]; }
  // Adds a value to levels 1 .. breaks + 1 of a field's column.
  void add(int field, double value);
  // Counts one more record in every level.
  void count_record();
  // Clears levels 1 .. k.
  void clear_levels(int k);

 private:
  std::size_t index(int field, int level) const;
  int fields_ = 0;
  int levels_ = 0;
  std::vector<double> cells_;
};

}  // namespace zel
