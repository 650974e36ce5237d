#include "ask/sub_dialogs.h"

#include "shared/line_editor.h"

namespace zel {

int load_table(Host&) { return key_code::kF1; }
int save_table(Host&) { return key_code::kF1; }
int delete_table(Host&) { return key_code::kF1; }
bool load_table_quietly(Host&, std::string_view) { return false; }

int form_name_prompt(Host&) { return key_code::kF1; }
bool read_form_quietly(Host&) { return false; }

}  // namespace zel
