#pragma once
// The check of a view's screen layout before the view is used (and before
// a designed view is written): every
// field's edit specification and, when cfg_hub_switch asks for it, its
// attributes and its place on the screen. Reports are listed down a cleared
// screen ("07-FIELD 3 EXCEEDS LINE 20 BY 1 ").

#include <functional>

namespace zel {

class Host;

// Examines field f's edit specification or statement; false when something
// was reported.
using FieldExaminer = std::function<bool(Host&, int f)>;

// Checks every field of the view in the field tables; true when nothing was
// reported (the view may be used).
bool check_layout(Host& host, const FieldExaminer& examine);

}  // namespace zel
