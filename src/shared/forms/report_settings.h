#pragma once
// The settings of a report, a multi-record update or an extract on the open
// view, cleared for a new piece of work: no field selected, sorted or given an
// update value, print lengths and headings from the screen, no breaks, form
// items, query or start key, the view's own table and form names.

namespace zel {

struct CommonState;

void clear_report_settings(CommonState& st);

}  // namespace zel
