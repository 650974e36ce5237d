/*
 * Fits the fields of an alternate screen to its master's, so that lengths, masks and statements in
 * the common state come from the master. bind_alternate reads the whole master screen file,
 * matches field by field and notes in a map where each master field went. Compute statements are
 * renumbered only afterwards, when that map is complete. The alternate's own fields must already
 * be in the state, and a rejected binding can leave them partly changed. alternate_lengths opens
 * the same file just for its lengths.
 */
#include "hub/alternate_binding.h"

#include <cctype>
#include <vector>

#include "shared/lookup/lookup_definition.h"
#include "shared/eval/compute_compiler.h"
#include "shared/state/convert.h"
#include "shared/screen/field_examination.h"
#include "shared/state/host.h"
#include "shared/state/screen_frame.h"
#include "shared/screen/view_display.h"
#include "shared/views/view_lookup.h"

namespace zel {

namespace {
constexpr int kMasterSlot = 4;

// The blank belongs to the keyword: "COMPUTE " does not occur in "COMPUTE-DATE X", so that form
// has a test of its own.
bool is_compute(const Text& stmt) {
  return stmt.find("TALLY ") != Text::npos || stmt.find("COMPUTE ") != Text::npos ||
         stmt.find("COMPUTE-DATE ") != Text::npos;
}

void key_missing(Host& host, const Text& label) {
  show_message(host, "08-KEY FIELD " + label + " IS MISSING OR INVALID ");
}

// Renumbers the master field numbers "#n" of a statement to the alternate's
// field numbers; false when a number is out of range or its field is not
// shown on the alternate.
bool renumber(Text& stmt, const std::vector<int>& shown) {
  std::size_t at = 0;
  while ((at = stmt.find('#', at)) != Text::npos) {
    std::size_t end = at + 1;
    // Takes in at most four characters behind the "#", digits or blanks, so "# 12" reads as 12.
    while (end < stmt.size() && end - at <= 4 && (std::isdigit(static_cast<unsigned char>(stmt[end])) || stmt[end] == ' '))
      ++end;
    int n = 0;
    bool digits = false;
    for (std::size_t i = at + 1; i < end; ++i) {
      if (stmt[i] == ' ') continue;
      n = n * 10 + (stmt[i] - '0');
      digits = true;
    }
    // Entry 0 of shown is unused. On false the text may be half renumbered; bind_alternate then
    // replaces it as a whole.
    if (!digits || n < 1 || n > static_cast<int>(shown.size()) - 1 || shown[static_cast<std::size_t>(n)] == 0)
      return false;
    // The blanks behind the digits stay where they were.
    std::size_t last = end;
    while (last > at + 1 && stmt[last - 1] == ' ') --last;
    const std::string number = std::to_string(shown[static_cast<std::size_t>(n)]);
    // With shown[3] = 12, "#3 *2" becomes "#12 *2". The search goes on behind the new number, so
    // the same "#" is not renumbered twice.
    stmt.replace(at + 1, last - at - 1, number);
    at += 1 + number.size();
    if (stmt.size() > kStatementLimit) {
      stmt.resize(kStatementLimit);
      break;
    }
  }
  return true;
}

}  // namespace

Binding bind_alternate(Host& host, ComputeRun& run, FieldExamination& exam) {
  CommonState& st = host.state();
  FileSlots& files = host.files();
  const int count = st.field_count;
  for (int f = 1; f <= count; ++f) {
    for (int s = 1; s <= 2; ++s)
      for (int k = 1; k <= st.stmt_desc.upper(0); ++k) st.stmt_desc(k, s, f) = 0;
    // -1 stays on a stored field that no master label matches. Attribute 11 starts at 0, so a
    // positive value after the matching came from the master.
    st.field_attr(5, f) = -1;
    st.field_attr(11, f) = 0;
  }
  const std::string master = name_in_data_dir(st, st.master_scr_name);
  if (files.open_input(kMasterSlot, master) != FileError::none) {
    files.close(kMasterSlot);
    show_message(host, "62-" + st.master_scr_name + " IS MISSING");
    return Binding::rejected;
  }
  const MasterFields m = read_master_fields(files, kMasterSlot);
  files.close(kMasterSlot);
  // The test for no fields also keeps m.fields.back() valid further down.
  if (m.end == FieldRead::damaged || m.fields.empty()) {
    show_message(host, "63-" + st.master_scr_name + " IS DAMAGED");
    return Binding::rejected;
  }

  std::vector<char> matched(static_cast<std::size_t>(count) + 1, 0);
  // shown[n]: the alternate field that shows master field n (0 = none).
  std::vector<int> shown(m.fields.size() + 1, 0);
  Binding result = Binding::labels;
  bool order_differs = false;
  const char high = static_cast<char>(static_cast<unsigned char>(st.max_input_code));
  for (std::size_t mi = 0; mi < m.fields.size(); ++mi) {
    const ScreenField& mf = m.fields[mi];
    const int mlen = mf.attr[3];
    bool found = false;
    for (int f = 1; f <= count && !found; ++f) {
      const bool stored = st.field_attr(3, f) != 0;
      // A matched field is not offered again, so master fields with equal labels take the
      // alternate's equal labels in turn.
      if (stored && matched[static_cast<std::size_t>(f)]) continue;
      if (!stored) {
        // A label of the alternate alone takes the looks of a master label.
        matched[static_cast<std::size_t>(f)] = 1;
        st.field_attr(5, f) = 0;
        if (mlen == 0 && mf.label == st.field_label(f))
          for (int k = 7; k <= 9; ++k) st.field_attr(k, f) = mf.attr[static_cast<std::size_t>(k)];
        continue;
      }
      if (mf.label != st.field_label(f)) {
        // A stored field still unmatched stands before this one on the alternate. With master KEY,
        // NAME and alternate NAME, KEY, the key passes NAME first, and the index and control names
        // switch to the alternate's own.
        if (mlen > 0) order_differs = true;
        continue;
      }
      found = true;
      shown[mi + 1] = f;
      matched[static_cast<std::size_t>(f)] = 1;
      // A master length of 0 turns the field into a label, and the search below for the first
      // stored field goes by this new length.
      st.field_attr(3, f) = static_cast<std::int16_t>(mlen);
      st.field_attr(5, f) = mf.attr[5];
      st.field_label(f) = mf.label;
      st.field_mask(f) = mf.mask;
      st.field_stmt(f) = mf.stmt;
      for (int k = 6; k <= st.cfg_table_size; ++k) st.field_attr(k, f) = mf.attr[static_cast<std::size_t>(k)];
      if (mlen > 0) result = Binding::stored;
      else st.field_attr(5, f) = 0;
      if (order_differs && mf.attr[11] == 1) {
        st.ind_name = st.scr_name.substr(0, st.scr_name.size() - 4) + ".INS";
        st.ctl_name = st.scr_name.substr(0, st.scr_name.size() - 4) + ".CTS";
      }
      if (mf.stmt.empty() || mlen == 0) continue;
      // Assign and lookup statements are read at once; a compute statement may name master fields
      // that are not matched yet, so it waits for the full map.
      switch (statement_keyword(mf.stmt)) {
        case Statement::kAssign: parse_assign(host, f, exam, false); break;
        case Statement::kLookup:
          if (!read_lookup_definition(host, f, run)) exam.error = 1;
          break;
        case Statement::kCompute: break;  // renumbered below
        case Statement::kNone: normalise_wildcard_ranges(st.field_stmt(f), mlen, high); break;
      }
    }
    // A master field with an index position has to be on the alternate; others may be left out.
    if (!found && mf.attr[11] > 0) {
      key_missing(host, mf.label);
      return Binding::rejected;
    }
  }
  int first = 0;
  for (int f = 1; f <= count && first == 0; ++f)
    if (st.field_attr(3, f) != 0) first = f;
  if (first == 0) {
    key_missing(host, m.fields.back().label);
    return Binding::rejected;
  }
  if (st.field_attr(11, first) <= 0) {
    key_missing(host, st.field_label(first));
    return Binding::rejected;
  }

  // Compute statements follow the alternate's field numbers; one that
  // needs a master field the alternate does not show assigns nothing.
  for (int f = 1; f <= count; ++f) {
    if (st.field_attr(3, f) == 0 || !is_compute(st.field_stmt(f))) continue;
    Text& stmt = st.field_stmt(f);
    // If no master field maps to f, its statement did not come from the master and gives way to a
    // constant tally.
    bool own = true;
    for (int n = 1; n < static_cast<int>(shown.size()); ++n) own = own && shown[static_cast<std::size_t>(n)] != f;
    if (own) {
      stmt = "TALLY 0";
      if (compile_compute(host, f, run) != 0) exam.error = 1;
      continue;
    }
    if (renumber(stmt, shown)) {
      if (compile_compute(host, f, run) != 0) exam.error = 1;
      continue;
    }
    // Taking f out of the map makes later compute statements that refer to it fall back in the
    // same way.
    for (int& s : shown)
      if (s == f) s = 0;
    stmt = "ASSIGN 0 ON-ADD ELSE SKIP";
    parse_assign(host, f, exam, false);
  }
  return result;
}

ViewLengths alternate_lengths(Host& host) {
  const CommonState& st = host.state();
  FileSlots& files = host.files();
  // A master that cannot be opened gives value-initialised lengths and no message.
  if (files.open_input(kMasterSlot, name_in_data_dir(st, st.master_scr_name)) != FileError::none) {
    files.close(kMasterSlot);
    return {};
  }
  const MasterFields m = read_master_fields(files, kMasterSlot);
  files.close(kMasterSlot);
  return m.lengths;
}

}  // namespace zel
