#pragma once
// The lookup table of a view: for each lookup definition of its fields, the
// ids and key texts of the lookup file's records, in key order, so that
// data entry can check and copy values from it.

namespace zel {

class Host;

// Builds the lookup table for the lookup definitions read with the view's
// fields (lookup_count of them). Returns the error flag: 0 built, 1 the view
// must be rejected, 2 the user cancelled at the lookup question.
int build_lookup_tables(Host& host);

}  // namespace zel
