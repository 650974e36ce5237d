#pragma once
// Writing a painted form: its form file NAME.FRM on the view's drive and
// its entry in "FORM.ADM" (kind two blanks) for the view and the current
// access name. The form file is written beside its place first and read
// back there as the output choices read a form (every item bound to the
// field it was painted for, none in doubt) before it is renamed over the
// old one; a registry that cannot be written puts the old form back.

#include <string>
#include <string_view>
#include <vector>

#include "outside/tools/painted_form.h"

namespace zel {

class Host;

// "B:NAME.FRM".
std::string form_file_name(char drive, std::string_view name);

// Where a form name is in use: its file on the drive, and the views whose
// form entries in FORM.ADM carry the name (any access name).
struct FormNameUse {
  bool file = false;
  std::vector<std::string> views;  // "B:CUST", as the entries hold them
  bool in_use() const { return file || !views.empty(); }
};
FormNameUse form_name_use(Host& host, char drive, std::string_view name);

// Writes the form `name` for the view `view` ("B:CUST") whose fields are
// `fields`. False with the numbered message shown when the form does not
// read back as painted or a file cannot be read or written; nothing is
// changed then.
bool write_painted_form(Host& host, char drive, std::string_view name, std::string_view view,
                        const std::vector<FormItem>& items, const FormPlan& plan, const std::vector<ViewField>& fields);

}  // namespace zel
