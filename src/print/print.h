#pragma once
// ZELPRINT, the program that produces the reports: a list (detail lines,
// group totals, averages, the grand total) on the screen or the printer,
// for the records of the current view that pass the query, in file order or
// in the order of the sort work files. Everything it needs arrives in the
// common state; it never writes the data file.

namespace zel {

class Host;

// Adds the program "ZELPRINT" to the host.
void register_print(Host& host);

}  // namespace zel
