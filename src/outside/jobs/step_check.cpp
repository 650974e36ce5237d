// The checks of a procedure step (declared in step_check.h).

#include "outside/jobs/step_check.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "shared/state/convert.h"
#include "shared/forms/form_file.h"
#include "shared/state/host.h"
#include "shared/views/screen_file.h"
#include "shared/forms/selection_header.h"
#include "shared/views/view_lookup.h"

namespace zel {
namespace {

bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// A step has a table when the first three characters of its name are not
// all blanks (the rule ZELASK follows).
bool has_table(const CommonState& st, int step) {
  const std::string& t = st.proc_table(step);
  return !blank(std::string_view(t).substr(0, std::min<std::size_t>(3, t.size())));
}

std::string table_name(const CommonState& st, int step) { return name_to_blank(st.proc_table(step)); }

// The letters of a step's options (before the first ";", a ";" at the
// start or the end counting as none) and whether it is a form report.
struct StepOptions {
  std::string letters;
  bool form = false;
};

StepOptions step_options(const CommonState& st, int step) {
  const std::string& options = st.proc_flags(step);
  std::size_t semi = options.find(';');
  if (semi == 0 || semi + 1 == options.size()) semi = std::string::npos;
  StepOptions out;
  out.letters = options.substr(0, semi);
  out.form = semi != std::string::npos && options.find('F', semi + 1) != std::string::npos;
  return out;
}

// The host path of a stored name (data_dir after the drive); empty when
// the drives refuse the name.
std::filesystem::path host_path(Host& host, const std::string& stored) {
  std::filesystem::path p;
  if (host.drives().resolve(name_in_data_dir(host.state(), stored), p) != FileError::none) return {};
  return p;
}

std::string table_fault(Host& host, int step, std::string& form) {
  CommonState& st = host.state();
  const std::string table = table_name(st, step);
  const std::string file = table + ".SEL";
  if (!valid_file_name(file) || !file_exists(host.drives(), name_in_data_dir(st, file)))
    return "303-TABLE " + table + " IS NOT FOUND";
  const SelectionHeader h = read_selection_header(host, file);
  if (!h.sound) return "304-TABLE " + table + " IS DAMAGED: SAVE IT AGAIN";
  if (!same_stored_name(h.screen, st.scr_name))
    return "304-TABLE " + table + " BELONGS TO " + without_extension(h.screen) + ", NOT TO " +
           without_extension(st.scr_name);
  if (h.fields > st.field_count)
    return "304-TABLE " + table + " WAS SAVED FOR" + int_print(h.fields) + "FIELDS; " + without_extension(st.scr_name) +
           " HAS" + int_print(st.field_count);
  form = h.form;
  if (!form.empty() && !st.data_drive.empty() && st.data_drive[0] != ' ') form[0] = st.data_drive[0];
  return {};
}

}  // namespace

std::string step_text(const CommonState& st, int step) {
  std::string text = "VIEW " + name_to_blank(st.proc_screen(step));
  if (!blank(st.proc_table(step))) text += " USING TABLE=" + table_name(st, step);
  return text;
}

bool step_output_on_screen(const CommonState& st, int step) {
  const std::string letters = step_options(st, step).letters;
  return letters.find('D') != std::string::npos ||
         (letters.find('P') == std::string::npos && letters.find('W') == std::string::npos);
}

std::string step_fault(Host& host, int step, bool printer_only) {
  CommonState& st = host.state();
  const std::string screen = name_to_blank(st.proc_screen(step)) + ".SCR";
  st.scr_name = screen;
  if (!valid_file_name(screen) || !file_exists(host.drives(), name_in_data_dir(st, screen)))
    return "300-THE SCREEN FILE " + screen + " IS NOT FOUND";
  count_screen_fields(host);
  if (st.field_count <= 0) return "301-THE SCREEN FILE " + screen + " IS EMPTY";
  if (st.view_total <= 0) return "301-THE SCREEN FILE " + screen + " CONTAINS ERRORS";

  const std::string data = name_to_blank(st.proc_view(step));
  // A report step opens its screen as a master (ZELHUB binds alternates
  // only for data entry steps): an alternate's record would not fit.
  if (!same_stored_name(data, without_extension(screen)))
    return "310-A REPORT STEP SHOWS A MASTER VIEW; " + without_extension(screen) + " IS AN ALTERNATE SCREEN OF " + data;
  std::error_code ec;
  const std::filesystem::path dat = host_path(host, data + ".DAT");
  if (dat.empty() || !std::filesystem::exists(dat, ec) || std::filesystem::file_size(dat, ec) == 0 || ec)
    return "302-" + data + " HAS NO RECORDS";

  std::string form;
  if (has_table(st, step)) {
    if (std::string fault = table_fault(host, step, form); !fault.empty()) return fault;
  }
  // Without a table the step lists the current selection: it needs no form.
  if (step_options(st, step).form && has_table(st, step)) {
    if (form.empty()) form = without_extension(screen) + ".FRM";
    if (!valid_file_name(form) || read_form_file(host, form).items == 0) return "305-FORM " + form + " IS NOT FOUND";
  }
  if (printer_only && step_output_on_screen(st, step))
    return "306-ITS REPORT GOES TO THE SCREEN: A PROCEDURE RUN WITHOUT A USER PRINTS (OPTION P OR W)";
  return {};
}

std::string step_not_made(Host& host, int step) {
  CommonState& st = host.state();
  if (has_table(st, step))
    return "307-NO REPORT WAS MADE: THE VIEW WAS REFUSED, OR NO RECORD PASSED THE QUERY OF TABLE " +
           table_name(st, step);
  return "307-NO REPORT WAS MADE: THE VIEW " + name_to_blank(st.proc_screen(step)) + " WAS REFUSED";
}

std::string printer_text(Host& host) {
  const CommonState& st = host.state();
  if (!st.printer_dev.contains(st.printer_no)) return "PRINTER" + int_print(st.printer_no);
  const std::string device = st.printer_dev(st.printer_no);
  const PrinterRoute r = host.printers().route_of(device);
  if (!r.command.empty()) return device + " (| " + r.command + ")";
  // A file of the home is named from the home, as zel.cfg routes it.
  return device + " (" + r.file.generic_string() + ")";
}

}  // namespace zel
