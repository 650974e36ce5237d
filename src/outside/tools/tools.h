#pragma once
// ZELTOOLS, the utilities: started from the top menu (choice 7, a fresh
// start) it offers its menu: define a new view, manage the access names,
// rebuild a view's files, change a view's layout, define an alternate
// screen, compose a report procedure, paint a form for a view, or go back. Started by ZELHUB with code 102 ("4. DEFINE NEW FILE" of the
// data entry menu) it goes straight to the view designer, and back to
// ZELHUB's view prompt when the designer is left without a view.

#include <memory>

#include "shared/state/host.h"

namespace zel {

std::unique_ptr<Program> make_tools();

}  // namespace zel
