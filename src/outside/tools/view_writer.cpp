/*
 * Registers a designed view and hands it over to data entry. Writing puts the view's own files in
 * place first and its record in the table last, so the table names the view only once its files
 * exist. Opening then sets the common state and starts ZELHUB, and relies on the view having been
 * written under the start access name.
 */
#include "outside/tools/view_writer.h"

#include "outside/tools/adm_file.h"
#include "outside/whole_file.h"
#include "shared/state/host.h"
#include "shared/views/screen_file.h"
#include "shared/views/view_files.h"

namespace zel {

std::vector<std::string> view_file_names(char drive, std::string_view name) {
  std::vector<std::string> out;
  const std::string base = std::string(1, drive) + ":" + std::string(name);
  for (const char* ext : {".DAT", ".IND", ".CTL", ".SCR"}) out.push_back(base + ext);
  return out;
}

bool view_name_in_use(Host& host, char drive, std::string_view name) {
  std::vector<AdmRecord> records;
  read_adm_table(host, records);
  if (adm_names_view(records, name)) return true;
  for (const std::string& f : view_file_names(drive, name))
    if (file_exists(host.drives(), name_in_data_dir(host.state(), f))) return true;
  return false;
}

bool write_new_view(Host& host, char drive, std::string_view name, const std::vector<PaintedField>& fields,
                    std::string_view description) {
  CommonState& st = host.state();
  std::vector<AdmRecord> records;
  // The table is written back whole below, so it must have been read without error; otherwise the
  // records of other views would be lost.
  if (read_adm_table(host, records) != FileError::none) {
    show_cannot_read(host, screen_adm_name(st));
    return false;
  }
  std::vector<std::string> written;
  // Removes the files already put in place. These would replace files of the same names, so the
  // caller must first have made sure with view_name_in_use that there are none.
  auto fail = [&](const std::string& stored) {
    for (const std::string& w : written) delete_file(host.drives(), name_in_data_dir(st, w));
    show_cannot_store(host, stored);
    return false;
  };
  const std::string text = screen_file_text(screen_fields(fields));
  for (const std::string& stored : view_file_names(drive, name)) {
    // Only the screen file has text; the data, index and control files start with no bytes.
    const bool screen = stored.size() > 4 && stored.substr(stored.size() - 4) == ".SCR";
    if (write_whole_file(host, name_in_data_dir(st, stored), screen ? text : std::string()) != FileError::none)
      return fail(stored);
    written.push_back(stored);
  }
  records.push_back(view_adm_record(drive, name, st.start_access, "AL", fields, description));
  if (write_adm_table(host, records) != FileError::none) return fail(screen_adm_name(st));
  return true;
}

void open_for_data_entry(Host& host, char drive, std::string_view name) {
  CommonState& st = host.state();
  host.files().close_all();
  st.access_name = st.start_access;
  set_view_names(st, drive, name);
  // Both copies take the name that set_view_names has just set, so they must come after it.
  st.saved_scr_name = st.scr_name;
  st.master_scr_name = st.scr_name;
  st.screen_kind = 0;
  st.access_mode = "AL";
  st.activity = 0;
  st.access_count = 0;
  st.hub_view_open = 0;
  st.title = " *** DATA ENTRY *** ";
  st.log_name = st.adm_path + "LOGFILE.LOG";
  // Options 1, 7 and 9 are set as for choice 2 of the top menu; the state code differs, 160 in
  // place of 200, as the view is already chosen.
  st.run_options(1) = 0;
  st.run_options(7) = 0;
  st.run_options(9) = 11;  // data entry: ZELHUB goes on to ZELENTRY at once
  st.return_code = 0;
  st.run_mode = 0;
  st.state_code = 160;  // open the view named in the state from the check of its screen on
  host.start(st.pgm_path + "ZELHUB");
}

}  // namespace zel
