#pragma once
// The designer of a new view: its name (and drive and description), the
// painting of its screen, the settings of its fields, and the writing of
// its files, after which the view opens at once for data entry.

namespace zel {

class Host;

// Runs the designer. Returns when the user leaves it without a view; a
// written view is handed to ZELHUB for data entry and never returns.
void design_new_view(Host& host);

}  // namespace zel
