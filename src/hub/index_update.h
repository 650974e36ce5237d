#pragma once
// After data entry on a data file that has other indexes (alternate
// screens with an index of their own), those indexes are brought up to date
// from the log file.

namespace zel {

class Host;

// Brings the other indexes of dat_name up to date from the log; returns
// with the view's names and counters as they were.
void update_other_indexes(Host& host);

}  // namespace zel
