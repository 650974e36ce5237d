#pragma once
// ZELASK, the program in which the user prepares what the other programs do
// with a view's records: the query, the field selection, the sort order and
// layout, the report type and form, and the multi-record update.

namespace zel {

class Host;

// Adds the program "ZELASK" to the host.
void register_ask(Host& host);

}  // namespace zel
