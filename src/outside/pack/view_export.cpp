// The export of a view's records as CSV or fixed-width text (declared in
// pack_jobs.h).

#include <algorithm>

#include "outside/pack/csv.h"
#include "outside/pack/pack_host.h"
#include "outside/pack/pack_jobs.h"
#include "outside/pack/record_selection.h"
#include "platform/codepage.h"
#include "shared/state/common_state.h"
#include "shared/screen/line_editor.h"
#include "shared/eval/query_compiler.h"
#include "shared/screen/view_display.h"
#include "shared/views/view_files.h"

namespace zel {

namespace {

// A stored value as the export gives it: without the blanks that pad it
// (a number also without those that align it on the right).
std::string_view shown_value(const CommonState& st, int f, std::string_view stored) {
  const auto last = stored.find_last_not_of(' ');
  std::string_view v = last == std::string_view::npos ? std::string_view() : stored.substr(0, last + 1);
  if (is_numeric_class(st, first_mask_class(st, f))) {
    const auto first = v.find_first_not_of(' ');
    v = first == std::string_view::npos ? std::string_view() : v.substr(first);
  }
  return v;
}

// Text of the code page appended to `out` in UTF-8 (printable ASCII is
// the same bytes in both).
void append_utf8(std::string& out, std::string_view text) {
  if (std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; })) out += text;
  else out += to_utf8(text);
}

// A text of the code page padded to `width` characters, then in UTF-8.
void append_padded(std::string& out, std::string_view text, std::size_t width) {
  append_utf8(out, text);
  if (text.size() < width) out.append(width - text.size(), ' ');
}

// The export goes to the sink in pieces of about this many bytes.
constexpr std::size_t kPiece = 64 * 1024;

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
  std::string out, utf8;
  out.reserve(kPiece + 4096);
  const auto pass_on = [&](bool last) {
    if (out.empty() || (!last && out.size() < kPiece)) return;
    if (!sink(out)) throw ExportStopped{};
    out.clear();
  };
  // One row of values of the code page.
  const auto emit_row = [&](const auto& value_of) {
    if (request.format == ExportFormat::csv) {
      for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ',';
        utf8.clear();
        append_utf8(utf8, value_of(i));
        append_csv_value(out, utf8);
      }
      // A lone empty value in quotes, so that the row is not an empty line.
      if (fields.size() == 1 && utf8.empty()) out += "\"\"";
      out += "\r\n";
    } else {
      const std::size_t start = out.size();
      for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ' ';
        if (i + 1 < fields.size()) append_padded(out, value_of(i), widths[i]);
        else append_utf8(out, value_of(i));
      }
      const auto end = out.find_last_not_of(' ');
      out.erase(end == std::string::npos || end < start ? start : end + 1);
      out += '\n';
    }
    pass_on(false);
  };
  emit_row([&](std::size_t i) { return std::string_view(names[i]); });

  // Each value straight out of the record: its place and length.
  std::vector<std::pair<std::size_t, std::size_t>> places;
  for (int f : fields)
    places.emplace_back(static_cast<std::size_t>(st.field_attr(attr::kRecordPos, f) - 1),
                        static_cast<std::size_t>(st.field_attr(attr::kLength, f)));
  long count = 0;
  for (const SelectedRecord& r : select_records(pack)) {
    const std::string_view rec = r.rec;
    emit_row([&](std::size_t i) {
      const auto [pos, len] = places[i];
      return shown_value(st, fields[i], pos < rec.size() ? rec.substr(pos, len) : std::string_view());
    });
    ++count;
  }
  pass_on(true);
  return count;
}

}  // namespace zel
