/*
 * Stores a painted form so that the old one outlasts a failure on the way. The text goes to a file
 * beside the real one, is read back by the ordinary form reader into the tables of the common
 * state and compared with the items meant; only then does a rename put it in place and the
 * registry get its entry. The check overwrites the state's field table, so callers cannot count on
 * its earlier contents. form_name_use looks at the same file and registry to tell whether a name
 * is taken.
 */
#include "outside/tools/form_writer.h"

#include <algorithm>

#include "outside/whole_file.h"
#include "shared/state/convert.h"
#include "shared/forms/form_file.h"
#include "shared/forms/form_registry.h"
#include "shared/state/host.h"
#include "shared/views/screen_file.h"
#include "shared/state/screen_frame.h"
#include "shared/screen/view_display.h"
#include "shared/views/view_files.h"

namespace zel {
namespace {

// The view's fields in the field table, as ZELHUB leaves them for the
// form readers: labels and lengths.
void load_view_fields(CommonState& st, const std::vector<ViewField>& fields) {
  st.field_count = static_cast<std::int16_t>(fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const int f = static_cast<int>(i) + 1;
    // Clears what an earlier view left in the columns before length and label are set. Field
    // numbers start at 1, so fields[0] becomes field 1.
    for (int k = 1; k <= 17; ++k) st.field_attr(k, f) = 0;
    st.field_attr(attr::kLength, f) = static_cast<std::int16_t>(fields[i].length);
    st.field_label(f) = fields[i].label;
  }
}

// True when the file read back on the form item table holds the items as
// they are meant, each bound to its field, none in doubt.
bool reads_back(const CommonState& st, const FormReading& r, const std::vector<FormFileItem>& meant) {
  if (r.damaged_item > 0 || r.too_many || r.items != static_cast<int>(meant.size())) return false;
  for (std::size_t n = 0; n < meant.size(); ++n) {
    // Table entries count from 1, the list from 0. The first difference in place, width, field,
    // style, section or label ends the comparison.
    const int i = static_cast<int>(n) + 1;
    const FormFileItem& m = meant[n];
    if (st.form_col(1, i) != m.row || st.form_col(2, i) != m.column || st.form_col(3, i) != m.width ||
        st.form_col(5, i) != m.field || st.form_col(6, i) != m.style || st.form_col(7, i) != m.section ||
        st.form_label(i) != m.label)
      return false;
  }
  return doubtful_form_items(st).empty();
}

}  // namespace

std::string form_file_name(char drive, std::string_view name) {
  return std::string(1, drive) + ":" + std::string(name) + ".FRM";
}

FormNameUse form_name_use(Host& host, char drive, std::string_view name) {
  FormNameUse use;
  use.file = file_exists(host.drives(), name_in_data_dir(host.state(), form_file_name(drive, name)));
  FormRegistry reg;
  read_form_registry(host, reg);
  for (int e = 0; e < reg.entries; ++e) {
    const std::string& rec = reg.records[static_cast<std::size_t>(e)];
    // The kind stands in characters 25 and 26, the view in the first ten, padded with blanks.
    // Access names are not compared, so a view can be listed more than once.
    if (rec.substr(24, 2) == kFormKind && registry_short_name(rec) == name) {
      std::string view = rec.substr(0, 10);
      while (!view.empty() && view.back() == ' ') view.pop_back();
      use.views.push_back(view);
    }
  }
  return use;
}

bool write_painted_form(Host& host, char drive, std::string_view name, std::string_view view,
                        const std::vector<FormItem>& items, const FormPlan& plan, const std::vector<ViewField>& fields) {
  CommonState& st = host.state();
  FileSlots& files = host.files();
  const std::string stored = form_file_name(drive, name);
  const std::string path = name_in_data_dir(st, stored);
  const std::string beside = path + "$";
  // Kept for the undo after the rename. not_found is the normal case of a new form, and `had`
  // later tells whether to restore the old contents or delete the file.
  std::string old;
  const FileError had = read_whole_file(host, path, old);
  if (had != FileError::none && had != FileError::not_found) {
    show_cannot_read(host, stored);
    return false;
  }
  // Beside its place, then read back as a report's form choice reads it.
  const std::string text = form_file_text(items, plan, fields);
  if (files.open_output(kToolsSlot, beside) != FileError::none || files.write(kToolsSlot, text) != FileError::none) {
    files.close(kToolsSlot);
    delete_file(host.drives(), beside);
    show_cannot_store(host, stored);
    return false;
  }
  // Closed before the reading back, which opens the file by its name.
  files.close(kToolsSlot);
  load_view_fields(st, fields);
  const FormReading r = read_form_file(host, stored + "$");
  st.form_field_count = static_cast<std::int16_t>(r.items);
  const bool sound = reads_back(st, r, form_file_items(items, plan));
  st.form_field_count = -1;  // no form is chosen by painting one
  if (!sound) {
    delete_file(host.drives(), beside);
    show_message(host, "293-FORM " + stored + " DOES NOT READ BACK AS PAINTED: NOTHING IS WRITTEN");
    return false;
  }
  // Read while the old form is still in place, so a failure here costs only the file beside it.
  FormRegistry reg;
  if (!read_form_registry(host, reg)) {
    delete_file(host.drives(), beside);
    show_cannot_read(host, st.adm_path + "FORM.ADM");
    return false;
  }
  if (rename_file(host.drives(), beside, path) != FileError::none) {
    delete_file(host.drives(), beside);
    show_cannot_store(host, stored);
    return false;
  }
  const std::string view10 = registry_name(std::string(view) + ".SCR");
  bool registered = false;
  // A form replaced for the same view and access name already has its entry, and another would be
  // a duplicate. An entry of a different access name does not count.
  for (int e = 0; e < reg.entries && !registered; ++e) {
    const std::string& rec = reg.records[static_cast<std::size_t>(e)];
    registered = registry_matches(rec, kFormKind, view10, st.access_name) && registry_short_name(rec) == name;
  }
  if (registered) return true;
  // The new entry follows the last one and the end marker moves behind it: with 3 entries, index 3
  // gets the entry and index 4 the marker. max keeps resize from shortening the list.
  const std::size_t at = static_cast<std::size_t>(reg.entries);
  reg.records.resize(std::max(reg.records.size(), at + 2));
  reg.records[at] = registry_entry(view10, registry_name(stored), st.access_name, kFormKind);
  reg.records[at + 1] = registry_end_marker();
  if (!write_form_registry(host, reg)) {
    // The registry stays as it was, and so does the form.
    if (had == FileError::none) write_whole_file(host, path, old);
    else delete_file(host.drives(), path);
    show_cannot_store(host, st.adm_path + "FORM.ADM");
    return false;
  }
  return true;
}

}  // namespace zel
