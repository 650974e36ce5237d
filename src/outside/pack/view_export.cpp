// The export of a view's records as CSV or fixed-width text (declared in
// pack_jobs.h).

#include <algorithm>

#include "outside/pack/csv.h"
#include "outside/pack/pack_host.h"
#include "outside/pack/pack_jobs.h"
#include "outside/pack/record_selection.h"
#include "platform/codepage.h"
#include "shared/common_state.h"
#include "shared/line_editor.h"
#include "shared/query_compiler.h"
#include "shared/view_display.h"
#include "shared/view_files.h"

namespace zel {

namespace {

// A stored value as the export gives it: without the blanks that pad it
// (a number also without those that align it on the right).
std::string shown_value(const CommonState& st, int f, std::string_view stored) {
  const auto last = stored.find_last_not_of(' ');
  std::string_view v = last == std::string_view::npos ? std::string_view() : stored.substr(0, last + 1);
  if (is_numeric_class(st, first_mask_class(st, f))) {
    const auto first = v.find_first_not_of(' ');
    v = first == std::string_view::npos ? std::string_view() : v.substr(first);
  }
  return std::string(v);
}

// A text of the code page padded to `width` characters, then in UTF-8.
std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return to_utf8(text);
}

}  // namespace

long export_job(PackHost& pack, const ExportRequest& request, const ExportSink& sink) {
  std::vector<std::string> notes;
  open_view(pack, request.view, notes);
  CommonState& st = pack.state();
  if (!request.query.empty()) {
    // The query as ZELASK's prompt takes it: over the view's field numbers,
    // the typed characters translated (small letters become capitals).
    st.query = prepare_for_storage(st, request.query);
    const CompileResult compiled = compile_query(st);
    if (!compiled.ok()) {
      std::string said = compile_message(st, compiled);
      while (!said.empty() && said.back() == ' ') said.pop_back();
      throw JobError("the query is refused: " + said);
    }
  }
  const std::vector<int> all = stored_fields(st);
  std::vector<int> fields;
  if (request.columns.empty()) fields = all;
  for (int c : request.columns) {
    if (c < 1 || c > static_cast<int>(all.size()))
      throw JobError("there is no field " + std::to_string(c) + ": " + request.view + " has " +
                     std::to_string(all.size()) + " fields");
    fields.push_back(all[static_cast<std::size_t>(c - 1)]);
  }
  std::vector<std::size_t> widths;
  std::vector<std::string> names;
  for (int f : fields) {
    names.push_back(field_name(st, f));
    widths.push_back(std::max<std::size_t>(names.back().size(), static_cast<std::size_t>(st.field_attr(attr::kLength, f))));
  }
  const auto emit_row = [&](const std::vector<std::string>& values) {
    std::string line;
    if (request.format == ExportFormat::csv) {
      std::vector<std::string> utf8;
      for (const std::string& v : values) utf8.push_back(to_utf8(v));
      line = csv_row(utf8);
    } else {
      for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) line += ' ';
        line += i + 1 < values.size() ? padded(values[i], widths[i]) : to_utf8(values[i]);
      }
      const auto end = line.find_last_not_of(' ');
      line.erase(end == std::string::npos ? 0 : end + 1);
      line += '\n';
    }
    if (!sink(line)) throw ExportStopped{};
  };
  emit_row(names);

  long count = 0;
  std::vector<std::string> values(fields.size());
  for (const SelectedRecord& r : select_records(pack)) {
    for (std::size_t i = 0; i < fields.size(); ++i) values[i] = shown_value(st, fields[i], field_text(st, r.rec, fields[i]));
    emit_row(values);
    ++count;
  }
  return count;
}

}  // namespace zel
