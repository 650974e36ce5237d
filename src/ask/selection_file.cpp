/*
 * Converts the current selection of a view (chosen fields, widths, sort keys, breaks, query,
 * headings) to a block of fixed-length records and back. encode_selection builds the block from
 * the common state. decode_selection checks a block and fills a SelectionTable without touching
 * that state; selection_fits_view then compares the table with the current view, and
 * apply_selection copies it in. The record layout is shared knowledge of the encoder and the
 * decoder, so a change to one needs the same change in the other.
 */
#include "ask/selection_file.h"

#include <algorithm>
#include <cstdlib>

#include "shared/eval/query_compiler.h"
#include "ask/sort_keys.h"
#include "shared/state/common_state.h"
#include "shared/state/convert.h"
#include "shared/screen/view_display.h"

namespace zel {
namespace {

constexpr char kMarkNone = '\1';
// The header record holds its texts as query values, \xfe, query, \xff, screen name, \xff, form
// name, \xfd; decode_selection finds the parts by these marks alone.
constexpr char kMarkForm = '\xfd';
constexpr char kMarkValues = '\xfe';
constexpr char kMarkName = '\xff';
constexpr int kPerRecord = kSelReclen / 2;  // 2-byte values in one record
constexpr int kHeadingWidth = 20;
// Six slots of 20 characters take 120 bytes of a record.
constexpr int kHeadingsPerRecord = 6;
constexpr int kBreakRows = 5;

// One record being filled with 2-byte values from its start.
struct Record {
  std::string bytes = std::string(kSelReclen, ' ');
  std::size_t at = 0;
  void add(int value) {
    // Values that no longer fit in the record are dropped silently.
    if (at + 2 > bytes.size()) return;
    // Numbers are stored with 1000 added, so -1 becomes 999 and small negative values stay
    // positive in the file. The clamp keeps the sum within 16 bits. A pair of blanks that was
    // never filled reads back as 7224.
    bytes.replace(at, 2, int16_bytes(static_cast<std::int16_t>(std::clamp(value + 1000, -32768, 32767))));
    at += 2;
  }
};

int value_at(std::string_view rec, int i) {  // the i-th (0-based) value of a record
  return bytes_int16(rec.substr(static_cast<std::size_t>(2 * i), 2)) - 1000;
}

int per_field(const CommonState& st) { return std::min<int>(st.max_fields, kPerRecord); }

}  // namespace

SelFit encode_selection(const CommonState& st, std::string& bytes) {
  bytes.clear();
  if (st.field_count > kSelFieldsMost) return SelFit::kTooManyFields;
  const int scratch = st.max_fields + 1;
  const std::string texts = st.query_values + kMarkValues + st.query + kMarkName + st.scr_name + kMarkName +
                            st.frm_name + kMarkForm;
  // The texts start at byte 10, behind five 2-byte numbers. A header that is too long is refused
  // rather than cut, since a lost mark would make the record unreadable.
  if (10 + texts.size() > static_cast<std::size_t>(kSelReclen)) return SelFit::kHeaderTooLong;
  std::vector<Record> recs(kSelRecords);
  Record& head = recs[0];
  for (int v : {int{st.fields_selected}, int{st.sort_key_len}, int{st.break_count},
                int{st.field_attr(attr::kCopy, scratch)}, int{st.field_count}})
    head.add(v);
  head.bytes.replace(10, texts.size(), texts);
  const std::string& heading = st.field_stmt(scratch);
  recs[1].bytes.replace(0, std::min<std::size_t>(heading.size(), kSelReclen), heading, 0, kSelReclen);
  const int fields = per_field(st);
  for (int f = 1; f <= fields; ++f) {
    recs[2].add(st.field_selected(f));
    recs[3].add(st.field_width(f));
    recs[4].add(st.field_attr(attr::kStmtKind, f));
    // The sort table may have fewer rows than there are fields; missing rows are written as 0.
    for (int k = 1; k <= 3; ++k) recs[static_cast<std::size_t>(4 + k)].add(st.sort_spec.contains(f, k) ? st.sort_spec(f, k) : 0);
  }
  for (int i = 1; i <= kBreakRows; ++i)
    for (int k = 1; k <= 4; ++k) recs[8].add(st.break_spec.contains(i, k) ? st.break_spec(i, k) : 0);
  auto term = [&](int i, int s) { return st.query_terms.contains(i, s) ? st.query_terms(i, s) : 0; };
  // Rows 1 to 10 and 11 to 20 of the terms go to separate records, 50 values or 100 bytes in each.
  for (int i = 1; i <= 20; ++i)
    for (int s = 1; s <= 5; ++s) recs[i <= 10 ? 9 : 10].add(term(i, s));
  auto cond = [&](int k, int c) { return st.query_conds.contains(k, c) ? st.query_conds(k, c) : 0; };
  // Record index 12 takes conditions 6 to 10, then the sets, then the flags: 35 + 15 + 10 values,
  // or 120 bytes. They are appended, so the order of these loops is part of the format.
  for (int c = 1; c <= 10; ++c)
    for (int k = 1; k <= 7; ++k) recs[c <= 5 ? 11 : 12].add(cond(k, c));
  for (int k = 1; k <= 3; ++k)
    for (int s = 1; s <= 5; ++s) recs[12].add(st.query_sets.contains(k, s) ? st.query_sets(k, s) : 0);
  for (int c = 1; c <= 10; ++c) recs[12].add(st.query_flags.contains(c) ? st.query_flags(c) : 0);
  // One byte per field: the first mask byte, which carries the decimal places, or \1 for a field
  // without them.
  const int mask_fields = std::min<int>(st.max_fields, kSelReclen);
  for (int f = 1; f <= mask_fields; ++f)
    recs[13].bytes[static_cast<std::size_t>(f - 1)] =
        f <= st.field_count && decimal_capable(st, f) ? st.field_mask(f)[0] : kMarkNone;
  const int headings = std::min<int>(st.max_fields, kHeadingsPerRecord * 10);
  for (int i = 1; i <= headings; ++i) {
    // A heading shorter than 20 characters ends in \1, so its own trailing blanks survive; a full
    // one needs no mark. Heading 8 goes to record index 15 at offset 20.
    std::string slot = st.field_heading(i).substr(0, kHeadingWidth);
    if (slot.size() < kHeadingWidth) slot += kMarkNone;
    const int j = (i - 1) % kHeadingsPerRecord;
    recs[static_cast<std::size_t>(14 + (i - 1) / kHeadingsPerRecord)].bytes.replace(
        static_cast<std::size_t>(kHeadingWidth * j), slot.size(), slot);
  }
  for (const Record& r : recs) bytes += r.bytes;
  return SelFit::kFits;
}

// Returns false on a wrong size, a missing mark or a number out of range; the table may then be
// partly filled and must not be applied.
bool decode_selection(std::string_view bytes, SelectionTable& t) {
  t = {};
  if (bytes.size() != static_cast<std::size_t>(kSelBytes)) return false;
  // Records count from 1 here but from 0 in encode_selection, so rec(3) reads what recs[2] wrote.
  auto rec = [&](int n) { return bytes.substr(static_cast<std::size_t>((n - 1) * kSelReclen), kSelReclen); };
  const std::string_view head = rec(1);
  const std::string_view texts = head.substr(10);
  const std::size_t name1 = texts.find(kMarkName);
  if (name1 == std::string_view::npos) return false;
  const std::size_t name2 = texts.find(kMarkName, name1 + 1);
  // An empty screen name is refused, while an empty form name is accepted.
  if (name2 == std::string_view::npos || name2 == name1 + 1) return false;
  const std::size_t form = texts.find(kMarkForm, name2 + 1);
  const std::size_t values = texts.substr(0, name1).find(kMarkValues);
  if (form == std::string_view::npos || values == std::string_view::npos) return false;
  t.query_values = texts.substr(0, values);
  t.query = texts.substr(values + 1, name1 - values - 1);
  t.scr_name = texts.substr(name1 + 1, name2 - name1 - 1);
  t.frm_name = texts.substr(name2 + 1, form - name2 - 1);
  t.fields_selected = value_at(head, 0);
  t.sort_key_len = value_at(head, 1);
  t.break_count = value_at(head, 2);
  t.report_type = value_at(head, 3);
  t.field_count = value_at(head, 4);
  if (t.fields_selected < 0 || t.fields_selected > 1 || t.break_count < 0 || t.break_count > kBreakRows ||
      t.report_type < 0 || t.report_type > 3 || t.field_count < 0 || t.field_count > 999)
    return false;
  std::string heading(rec(2));
  // For a blank record find_last_not_of gives npos, and npos + 1 is 0, so the whole heading is
  // erased.
  heading.erase(heading.find_last_not_of(' ') + 1);
  t.heading = heading;
  const int m = t.field_count;
  const int fields = std::min(m, kPerRecord);
  for (int f = 0; f < fields; ++f) {
    t.selected.push_back(value_at(rec(3), f));
    t.width.push_back(value_at(rec(4), f));
    t.kind.push_back(value_at(rec(5), f));
    if (t.selected.back() < 0 || t.selected.back() > 2 || t.width.back() < 0 || t.width.back() > 999) return false;
  }
  // Keys never outnumber the fields; the values past max_fields are blanks.
  for (int i = 0; i < fields; ++i) {
    for (int k = 0; k < 3; ++k) t.sort[k].push_back(value_at(rec(6 + k), i));
    if (std::abs(t.sort[0].back()) > m) return false;
  }
  for (int i = 0; i < kBreakRows; ++i)
    for (int k = 0; k < 4; ++k) t.breaks[i][k] = value_at(rec(9), 4 * i + k);
  // Only the rows in use are checked; apply_selection uses their first value as a field number.
  for (int i = 0; i < t.break_count; ++i)
    if (t.breaks[i][0] < 1 || t.breaks[i][0] > m) return false;
  // The compiled query in records 10 to 13 is passed over, because apply_selection compiles the
  // query text again.
  const std::string_view masks = rec(14);
  for (int f = 0; f < std::min(m, kSelReclen); ++f) t.decimals.push_back(static_cast<unsigned char>(masks[static_cast<std::size_t>(f)]));
  for (int i = 0; i < std::min(m, kSelFieldsMost); ++i) {
    const std::string_view slot =
        rec(15 + i / kHeadingsPerRecord).substr(static_cast<std::size_t>(kHeadingWidth * (i % kHeadingsPerRecord)), kHeadingWidth);
    t.headings.emplace_back(slot.substr(0, slot.find(kMarkNone)));
  }
  return true;
}

// The first two characters are ignored, so "A:STOCK.SCR" fits "C:STOCK.SCR". The view may have
// more fields than the table, but not fewer.
bool selection_fits_view(const CommonState& st, const SelectionTable& t) {
  const std::string_view stored = t.scr_name;
  const std::string_view current = st.scr_name;
  if (stored.size() < 2 || current.size() < 2 || stored.substr(2) != current.substr(2)) return false;
  return t.field_count <= st.field_count;
}

bool apply_selection(CommonState& st, const SelectionTable& t, const std::string& path) {
  const int scratch = st.max_fields + 1;
  // The query first: it is compiled for this view, and a rejection changes nothing.
  const std::string old_query = st.query;
  // compile_query works on st.query, so the new text has to be in place first; the old one comes
  // back on a rejection. An empty query skips the compiler.
  st.query = t.query;
  if (!t.query.empty() && !compile_query(st).ok()) {
    st.query = old_query;
    return false;
  }
  st.fields_selected = static_cast<std::int16_t>(t.fields_selected);
  st.sort_key_len = static_cast<std::int16_t>(t.sort_key_len);
  st.break_count = static_cast<std::int16_t>(std::min<int>(t.break_count, st.break_spec.upper(0)));
  st.field_attr(attr::kCopy, scratch) = static_cast<std::int16_t>(t.report_type);
  st.frm_name = t.frm_name;
  // The form is looked for on the current data drive, whatever drive letter was stored.
  if (!st.frm_name.empty() && !st.data_drive.empty() && st.data_drive[0] != ' ') st.frm_name[0] = st.data_drive[0];
  st.field_stmt(scratch) = t.heading.empty() ? std::string("_") : t.heading + "_";
  const int m = std::min<int>(t.field_count, st.max_fields);
  for (int f = 1; f <= m && f <= static_cast<int>(t.selected.size()); ++f) {
    const auto i = static_cast<std::size_t>(f - 1);
    st.field_selected(f) = static_cast<std::int16_t>(t.selected[i]);
    st.field_width(f) = static_cast<std::int16_t>(t.width[i]);
    const int v = t.kind[i];
    const int now = st.field_attr(attr::kStmtKind, f);
    // The kind is replaced only where both the stored and the present value lie in 1 to 10, so a
    // field with another kind in this view keeps it.
    if (v >= 1 && v <= 10 && now >= 1 && now <= 10) st.field_attr(attr::kStmtKind, f) = static_cast<std::int16_t>(v);
  }
  st.sort_done = 0;
  const int rows = std::min<int>({st.sort_spec.upper(0), static_cast<int>(t.sort[0].size()), st.max_fields});
  for (int i = 1; i <= rows; ++i)
    for (int k = 1; k <= 3; ++k) st.sort_spec(i, k) = static_cast<std::int16_t>(t.sort[k - 1][static_cast<std::size_t>(i - 1)]);
  compute_sort_key_len(st);
  for (int i = 1; i <= std::min(kBreakRows, st.break_spec.upper(0)); ++i)
    for (int k = 1; k <= 4; ++k) st.break_spec(i, k) = static_cast<std::int16_t>(t.breaks[i - 1][k - 1]);
  for (int i = 1; i <= st.break_count; ++i) {
    const int len = st.field_attr(attr::kLength, st.break_spec(i, 1));
    // Fits breaks to the present field lengths, the start first because the length depends on it.
    // For a field of 10, start 8 with length 5 would end at 12, so the length becomes 3.
    if (st.break_spec(i, 2) > len) st.break_spec(i, 2) = 1;
    if (st.break_spec(i, 2) + st.break_spec(i, 3) - 1 > len)
      st.break_spec(i, 3) = static_cast<std::int16_t>(len - st.break_spec(i, 2) + 1);
  }
  st.sel_name = path;
  for (int f = 1; f <= m && f <= static_cast<int>(t.decimals.size()); ++f) {
    const auto byte = static_cast<char>(t.decimals[static_cast<std::size_t>(f - 1)]);
    // Changes just the first mask byte; the rest of the mask stays as the view defines it, and an
    // empty mask stays empty.
    if (byte != kMarkNone && !st.field_mask(f).empty()) st.field_mask(f)[0] = byte;
  }
  for (int i = 1; i <= m && i <= static_cast<int>(t.headings.size()); ++i)
    st.field_heading(i) = t.headings[static_cast<std::size_t>(i - 1)];
  return true;
}

}  // namespace zel
