#pragma once
// The dialogues through which a user names a view: the view name prompt,
// the list of existing names and the numbered selection menu (the report
// procedure file a chosen procedure names is read in shared/forms/procedure_file.h).

#include <string_view>

namespace zel {

class Host;

struct ViewPromptResult {
  int key_code = 0;    // how the prompt ended; 11 asks the caller for help
  bool ended = false;  // F1 to F3: the user leaves
};

// "ENTER <kind> NAME =>". Sets activity (0 a name, 1 the selection menu,
// 2 the list of names, 3 report procedures) and, for a name, dat_name,
// ind_name, scr_name and ctl_name. `remembered_drive_allowed` is false after
// a failed search or when the user came back from a view.
ViewPromptResult view_name_prompt(Host& host, std::string_view kind, bool remembered_drive_allowed);

// Builds the access name's list of views (acc_* entries, access_count) for
// activity 1, 2 or 3; in activity 2 the names are printed instead, with
// their legend, page by page. Returns how many were listed.
int build_view_list(Host& host);

struct MenuResult {
  int error_flag = 0;  // 0 an entry was chosen, 1 show the menu again, 2 end
};
// The numbered selection menu over the built list. A chosen entry leaves
// its file names, access_index, procedure_no and access_mode in the state;
// in activity 3 the procedure is read.
MenuResult selection_menu(Host& host);

}  // namespace zel
