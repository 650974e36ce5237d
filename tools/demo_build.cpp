// Builds the binary files of the demo home with zel's own file code: the
// administration file from its readable source, the data, index and
// control files of each demo view from its records (one record per line,
// fields separated by "|"; fields that a COMPUTE statement fills are
// computed), the saved selection tables with their FORM.ADM entries
// from the settings in tables.txt, the forms of forms.txt as form files
// with their FORM.ADM entries, and the files of the tutorial and the
// operating procedure of the help menu from their pages.
//
//   zel_demobuild <demo home with zel.cfg> <sources> <home to write>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/eval/query_compiler.h"
#include "ask/selection_table.h"
#include "ask/sort_keys.h"
#include "entry/assigned_value.h"
#include "shared/views/index_update.h"
#include "shared/eval/compute_compiler.h"
#include "outside/config_reader.h"
#include "platform/key_script.h"
#include "shared/views/adm_record.h"
#include "shared/eval/compute_eval.h"
#include "shared/state/convert.h"
#include "shared/forms/form_file.h"
#include "shared/forms/form_registry.h"
#include "shared/state/host.h"
#include "shared/views/record_update.h"
#include "shared/views/screen_file.h"
#include "shared/screen/view_display.h"
#include "shared/views/view_files.h"
#include "shared/views/view_lookup.h"

namespace fs = std::filesystem;

namespace zel {
namespace {

// The bytes come back unchanged, carriage returns included, because the stream is binary. That is
// why each reader of the text strips a trailing '\r' itself. An empty file gives an empty string;
// only a file that cannot be opened throws.
std::string read_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The lines of a source file that are neither blank nor comments, each cut
// at "|".
std::vector<std::vector<std::string>> source_rows(const fs::path& p) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(read_text(p));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A comment needs its "#" in the first column. A line of spaces is not empty, so it becomes a
    // row with one field.
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> items;
    std::size_t at = 0;
    for (std::size_t bar; (bar = line.find('|', at)) != std::string::npos; at = bar + 1)
      items.push_back(line.substr(at, bar - at));
    // What follows the last bar is always a field, even when empty. "A||B" gives "A", "" and "B";
    // "A|" gives "A" and "". A line without a bar gives one field.
    items.push_back(line.substr(at));
    rows.push_back(items);
  }
  return rows;
}

// Writes one record per source row, in source order, with nothing between records. The sixth field
// must be a number, since it is stored as a two-byte integer; std::stoi throws on a word that does
// not start as one.
void write_adm(const fs::path& source, const fs::path& out) {
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  for (const auto& r : source_rows(source)) {
    if (r.size() != 7) throw std::runtime_error(source.string() + ": a record needs 7 fields");
    AdmRecord a{r[0], r[1], r[2], r[3], r[4], int16_bytes(static_cast<std::int16_t>(std::stoi(r[5]))), r[6]};
    file << untie_adm_record(a);
  }
  // Tested once at the end: a stream that failed to open, or failed at some record, stays failed
  // and ignores later writes.
  if (!file) throw std::runtime_error("cannot write " + out.string());
}

// The pages of a help menu file: "@page NN TOPIC" starts a record (the
// page number is its key), and up to `lines` lines of at most `width`
// characters follow. Lines starting with "#" before the first page are
// comments.
std::vector<std::vector<std::string>> page_rows(const fs::path& p, std::size_t lines, std::size_t width) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(read_text(p));
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& what) { throw std::runtime_error(p.string() + ": " + what); };
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // This holds only until the first "@page". After that a blank line or one starting with "#" is
    // text of the page and counts towards its lines.
    if (rows.empty() && (line.empty() || line[0] == '#')) continue;
    if (line.rfind("@page ", 0) == 0) {
      // In "@page 02 KEYS" the key is "02", position 8 must be the blank, and the topic "KEYS"
      // starts at position 9. The two-character key limits a file to 99 pages: "100" would be cut
      // to "10" and fail the comparison with the running number.
      const std::string key = line.substr(6, 2);
      if (key.size() != 2 || std::stoi(key) != ++number || (line.size() > 8 && line[8] != ' '))
        fail("pages are numbered 01, 02, ... in order: " + line);
      rows.push_back({key, line.size() > 9 ? line.substr(9) : std::string()});
      continue;
    }
    if (rows.empty()) fail("text before the first page");
    if (line.size() > width) fail("a line longer than " + std::to_string(width) + " characters: " + line);
    // Each row starts with its key and topic, so size() - 2 is the number of text lines so far and
    // cannot go below zero. With 15 lines allowed, the sixteenth finds 17 items and fails.
    if (rows.back().size() - 2 >= lines) fail("page " + rows.back()[0] + " has more than " + std::to_string(lines) + " lines");
    rows.back().push_back(line);
  }
  // Short pages are filled up with empty strings so that each row has the same number of items, 17
  // for 15 lines. build_view throws on a row with too few.
  for (auto& r : rows) r.resize(lines + 2);
  return rows;
}

// Reads the screen of a view on drive `drive` into the field tables.
void read_view(Host& host, const std::string& view, char drive = 'B') {
  CommonState& st = host.state();
  set_view_names(st, drive, view);
  st.state_code = 0;
  count_screen_fields(host);
  // read_screen_fields reports failure by returning true, and it is called only when the count is
  // above zero.
  if (st.field_count <= 0 || read_screen_fields(host)) throw std::runtime_error("cannot read the screen of " + view);
  // The positions and lengths follow from the fields just read, so this has to come after them.
  // build_view takes the size of its blank record from dat_reclen.
  const ViewLengths lengths = set_master_positions(st);
  st.dat_reclen = static_cast<std::int16_t>(lengths.record);
  st.ind_len = static_cast<float>(lengths.index);
  // The key is the first field whose length, attribute 3, is not zero. Fields of length zero ahead
  // of it are passed over.
  for (int f = 1; f <= st.field_count; ++f) {
    if (st.field_attr(3, f) == 0) continue;
    st.key_field = static_cast<std::int16_t>(f);
    st.key_len = st.field_attr(3, f);
    break;
  }
  derive_statement_kinds(st);
}

// Opens a view as ZELHUB does, adds every record and writes its files back.
void build_view(Host& host, char drive, const std::string& view, const std::vector<std::vector<std::string>>& rows) {
  CommonState& st = host.state();
  const std::string on = std::string(1, drive) + ":";
  // The counters set below describe an empty file set, so data, index and control files of an
  // earlier run must not remain beside them.
  for (const char* ext : {".DAT", ".IND", ".CTL"}) delete_file(host.drives(), on + view + ext);
  read_view(host, view, drive);
  // Statements are numbered from 1 in field order, counting only fields of kind 1, 2 or 12. If
  // fields 4 and 7 are computed, they get statements 1 and 2. The evaluation loop below counts
  // again in the same way, so both loops must test the same kinds.
  int statements = 0;
  for (int f = 1; f <= st.field_count; ++f) {
    if (st.field_attr(17, f) != 1 && st.field_attr(17, f) != 2 && st.field_attr(17, f) != 12) continue;
    if (compile_compute_statement(st, f, statements + 1).number != 0)
      throw std::runtime_error("the statement of field " + std::to_string(f) + " of " + view + " does not compile");
    ++statements;
  }
  // An empty file set.
  st.ctl_key_len = st.key_len;
  // One common state serves all the views built in a run, so the counts and the loaded group of
  // the view before must be reset here.
  st.last_id = 0;
  st.group_count = 0;
  // The capacity comes from the state, so main has to read the configuration before the first view
  // is built.
  st.group_capacity = st.cfg_group_capacity;
  st.next_id = 1;
  st.record_count = 0;
  st.loaded_group = -1;
  st.loaded_count = 0;

  ViewFiles files(host);
  // The chain stops at the first file that does not open, and the exception then ends the whole
  // build.
  if (files.open_log() != FileError::none || files.open_index() != FileError::none ||
      files.open_data() != FileError::none)
    throw std::runtime_error("cannot open the files of " + view);
  files.compute_geometry();
  RecordUpdate update(files);
  for (const auto& row : rows) {
    // next runs over the items of the row, f over the fields of the view. Fields of length zero
    // and computed fields take no item: if field 2 has no length and field 3 is computed, the row
    // "A|B" fills fields 1 and 4.
    std::size_t next = 0;
    for (int f = 1; f <= st.field_count; ++f) {
      // Clearing comes before the checks, so that a skipped field does not keep its value from the
      // record before.
      st.field_value(f).clear();
      if (st.field_attr(3, f) == 0) continue;
      const int kind = st.field_attr(17, f);
      if (kind == 1 || kind == 2 || kind == 12) continue;  // computed below
      if (next >= row.size()) throw std::runtime_error(view + ": too few fields in a record");
      st.field_value(f) = row[next++];
    }
    // A second pass, because a statement may use fields that stand after its own: by now the row's
    // values are all in place. Each result is stored before the next statement runs, so later
    // statements can also build on earlier ones.
    int n = 0;
    for (int f = 1; f <= st.field_count; ++f) {
      const int kind = st.field_attr(17, f);
      if (kind != 1 && kind != 2 && kind != 12) continue;
      const ComputeValue v = evaluate_compute(st, ++n, f, host.clock().today());
      const int len = st.field_attr(3, f);
      // Kind 12 yields a date and is formatted from the text result; kinds 1 and 2 are formatted
      // from the number, with a flag for fields whose first mask class is 'I'.
      st.field_value(f) = kind == 12 ? computed_date_text(v.text, len)
                                     : computed_number_text(v.value, len, first_mask_class(st, f) == 'I');
    }
    // An empty value leaves the record's bytes as they are: start blank.
    st.dat_rec.assign(static_cast<std::size_t>(st.dat_reclen), ' ');
    // One RecordUpdate serves all rows, so both settings are put back to 0 before each add.
    update.keep_id = 0;
    update.update_mode = 0;
    if (!update.add_record()) throw std::runtime_error("cannot add a record to " + view);
  }
  // The control file is written only if the group still in memory went out first.
  if (!files.write_back_group() || !files.write_control_file())
    throw std::runtime_error("cannot write the files of " + view);
  // The next view is built on the same host, so this one must not leave its files open.
  host.files().close_all();
}

// The selection of a freshly opened view, as ZELHUB leaves it.
void fresh_selection(CommonState& st) {
  for (int f = 1; f <= st.field_count; ++f) {
    st.field_selected(f) = 0;
    st.field_width(f) = st.field_attr(3, f);
    const std::string& label = st.field_label(f);
    // The heading is the label without its last character, whatever that is: "CITY:" becomes
    // "CITY".
    st.field_heading(f) = label.empty() ? label : label.substr(0, label.size() - 1);
  }
  for (int i = 1; i <= st.sort_spec.upper(0); ++i)
    for (int k = 1; k <= 3; ++k) st.sort_spec(i, k) = 0;
  // The entry one past the last possible field belongs to no field. It holds settings of the table
  // as a whole, which the "type" and "heading" lines of tables.txt replace.
  const int scratch = st.max_fields + 1;
  st.field_attr(16, scratch) = 2;
  st.field_stmt(scratch) = "_";
  st.sort_key_len = 0;
  st.break_count = 0;
  st.fields_selected = 0;
  st.query.clear();
  st.query_values.clear();
  // By default the form carries the name of the screen; a "form" line puts another in its place.
  st.frm_name = without_extension(st.scr_name) + ".FRM";
}

// Accepts a field number with either sign and returns it with that sign: "-3" is checked as field
// 3 and comes back as -3. Zero, numbers beyond the field count and fields without length are
// refused.
int field_number(const CommonState& st, const std::string& word, const std::string& table) {
  const int f = std::stoi(word);
  if (std::abs(f) < 1 || std::abs(f) > st.field_count || st.field_attr(3, std::abs(f)) <= 0)
    throw std::runtime_error("table " + table + ": " + word + " is no field of the view");
  return f;
}

// Writes the tables of tables.txt: each view is read, the settings are put
// into the selection as ZELASK's dialogs would, and the table is kept as
// Save table keeps it.
void build_tables(Host& host, const fs::path& source) {
  CommonState& st = host.state();
  std::istringstream in(read_text(source));
  std::string line, table;
  auto fail = [&](const std::string& why) { throw std::runtime_error(source.string() + ": " + why); };
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string key, rest;
    words >> key;
    // rest keeps the remainder of the line with its inner spacing, as queries and headings need.
    // It stays empty when the line is a single word such as "end".
    std::getline(words >> std::ws, rest);
    std::vector<std::string> list;
    // line doubles as the word buffer, so its text is lost here. The branches below work from key,
    // rest and list.
    for (std::istringstream w(rest); w >> line;) list.push_back(line);
    if (key == "table") {
      table = rest;
    } else if (table.empty()) {
      fail("\"" + key + "\" before a table");
    } else if (key == "view") {
      // This line must come before the other settings of a table: they are checked against the
      // fields it reads, and fresh_selection wipes whatever was set earlier.
      read_view(host, rest);
      fresh_selection(st);
    } else if (key == "access") {
      // fresh_selection does not reset the access name, so it also holds for the tables that
      // follow until another "access" line.
      st.access_name = rest;
    } else if (key == "fields") {
      for (const std::string& w : list) st.field_selected(field_number(st, w, table)) = 1;
      st.fields_selected = 1;
    } else if (key == "sort") {
      int k = 0;
      for (const std::string& w : list) {
        const int f = field_number(st, w, table);
        if (++k > key_rows(st)) fail("table " + table + ": too many sort keys");
        // The first column keeps the sign, while the length is looked up without it. "sort 4 -2"
        // gives row 1 field 4 and row 2 field -2 with the length of field 2.
        st.sort_spec(k, 1) = static_cast<std::int16_t>(f);
        st.sort_spec(k, 2) = 1;
        st.sort_spec(k, 3) = st.field_attr(3, std::abs(f));
      }
      compute_sort_key_len(st);
    } else if (key == "break") {
      if (list.empty() || st.break_count >= st.break_spec.upper(0)) fail("table " + table + ": a break too many");
      // The break named last is the innermost and comes first.
      for (int r = st.break_count; r >= 1; --r)
        for (int k = 1; k <= 4; ++k) st.break_spec(r + 1, k) = st.break_spec(r, k);
      // After "break 5" and "break 2", field 5 has moved to row 2 and field 2 stands in row 1. The
      // check on break_count above guarantees room for the shifted row.
      st.break_spec(1, 1) = static_cast<std::int16_t>(field_number(st, list[0], table));
      st.break_spec(1, 4) = list.size() > 1 && list[1] == "page" ? 1 : 0;
      const int breaks = ++st.break_count;
      complete_break_rows(st);
      // complete_break_rows can change the count, and a changed count means that a break was not
      // accepted. The "sort" line therefore has to stand before the "break" lines.
      if (st.break_count != breaks) fail("table " + table + ": a break needs a sort key on its field");
    } else if (key == "type") {
      st.field_attr(16, st.max_fields + 1) = static_cast<std::int16_t>(std::stoi(rest));
    } else if (key == "sum" || key == "average") {
      // The rules of the totals menu: sum and recompute swap, an average
      // is set on any total kind.
      for (const std::string& w : list) {
        // kind refers to the table entry itself, so the assignments below change the field.
        std::int16_t& kind = st.field_attr(17, field_number(st, w, table));
        // An average moves kinds 1 to 4 up to 5 to 8 and leaves others alone; a sum turns 2 into 1
        // and 6 into 5. For a field of kind 2 the order does not matter: average then sum gives 6,
        // then 5; sum then average gives 1, then 5.
        if (key == "average" && kind >= 1 && kind <= 4) kind = static_cast<std::int16_t>(kind + 4);
        else if (key == "sum" && (kind == 2 || kind == 6)) kind = static_cast<std::int16_t>(kind - 1);
        else if (key == "sum" && kind != 1 && kind != 5) fail("table " + table + ": field " + w + " cannot be summed");
      }
    } else if (key == "query") {
      st.query = rest;
      if (!compile_query(st).ok()) fail("table " + table + ": the query does not compile");
    } else if (key == "heading") {
      st.field_stmt(st.max_fields + 1) = rest;
    } else if (key == "form") {
      if (!valid_view_name(rest)) fail("table " + table + ": \"" + rest + "\" is no form name");
      st.frm_name = "B:" + rest + ".FRM";
    } else if (key == "end") {
      const std::string path = "B:" + table + ".SEL";
      // The lookup comes before the write, so a table name that belongs to another view stops the
      // build before its file is touched.
      const RegistryLookup lookup = lookup_table(host, path, true);
      if (lookup.state != 1 && lookup.state != 2) fail("table " + table + " belongs to another view");
      if (write_selection_file(host, path) != 0) fail("table " + table + " cannot be written");
      // Registered last, so that FORM.ADM gets no entry for a table whose file could not be
      // written.
      if (!update_registry(host, lookup, path)) fail("FORM.ADM cannot be written");
      // An empty name means that no table is open: settings before the next "table" line fail, and
      // so does a table still open at the end of the source.
      table.clear();
    } else {
      fail("unknown setting \"" + key + "\"");
    }
  }
  if (!table.empty()) fail("table " + table + " has no end");
}

// Writes the forms of forms.txt: each as its form file on drive B, read
// back and checked against its view as a report reads it, and registered
// in FORM.ADM.
void build_forms(Host& host, const fs::path& source, const fs::path& out) {
  CommonState& st = host.state();
  std::istringstream in(read_text(source));
  std::string line, form, view, text;
  int items = 0;
  auto fail = [&](const std::string& why) { throw std::runtime_error(source.string() + ": " + why); };
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string key, rest;
    words >> key;
    std::getline(words >> std::ws, rest);
    if (key == "form") {
      form = rest;
      text.clear();
      items = 0;
    } else if (form.empty()) {
      fail("\"" + key + "\" before a form");
    } else if (key == "view") {
      view = rest;
      read_view(host, view);
    } else if (key == "access") {
      st.access_name = rest;
    } else if (key == "item") {
      std::istringstream w(rest);
      int row = 0, col = 0, width = 0, style = 0, section = 0, field = 0;
      std::string label;
      // std::quoted lets the label contain blanks. The six numbers before it must all be present.
      if (!(w >> row >> col >> width >> style >> section >> field) || !(w >> std::ws >> std::quoted(label)))
        fail("form " + form + ": an item is not sound: " + rest);
      // Field 0 is allowed and stands for an item without a field; its name stays empty.
      if (field < 0 || field > st.field_count) fail("form " + form + ": no field " + std::to_string(field));
      std::string name;
      if (field > 0) {
        name = st.field_label(field);
        while (!name.empty() && name.back() == ' ') name.pop_back();
      }
      // The file has the field number before style and section, unlike the source. The item 3 10
      // 20 0 1 4 "Total" is written as 3,10,20,4,0,1, then fixed zeros and the label. A second
      // line carries the field's name. The line ends are spelled out because the file is opened in
      // binary.
      text += std::to_string(row) + "," + std::to_string(col) + "," + std::to_string(width) + "," + std::to_string(field) + "," +
              std::to_string(style) + "," + std::to_string(section) + ",0,0,0,0,0,0,0,0,0,0,\"" + label + "\"\r\n";
      text += "\"" + name + "\",\"\",\"\"\r\n";
      ++items;
    } else if (key == "end") {
      const std::string path = "B:" + form + ".FRM";
      {
        // The inner block closes the stream, so the text is completely written before
        // read_form_file opens the form.
        std::ofstream file(out / "B" / (form + ".FRM"), std::ios::binary);
        file << text;
        if (!file) fail("form " + form + " cannot be written");
      }
      const FormReading r = read_form_file(host, path);
      // The item count kept while writing must match what the reader finds; otherwise reader and
      // writer disagree on the format.
      if (r.items != items || r.damaged_item > 0 || r.too_many) fail("form " + form + " does not read back");
      // doubtful_form_items gets only the state, so the number of items has to be there before the
      // call.
      st.form_field_count = static_cast<std::int16_t>(r.items);
      if (!doubtful_form_items(st).empty()) fail("form " + form + ": an item fits no field of " + view);
      FormRegistry reg;
      if (!read_form_registry(host, reg)) fail("FORM.ADM cannot be read");
      const std::string view10 = registry_name(st.scr_name);
      for (int e = 1; e <= reg.entries; ++e)
        if (registry_matches(reg.records[static_cast<std::size_t>(e - 1)], kFormKind, view10, st.access_name) &&
            registry_short_name(reg.records[static_cast<std::size_t>(e - 1)]) == form)
          fail("form " + form + " twice");
      // Cuts off whatever follows the counted entries, so the new entry joins directly and one end
      // marker closes the list. With 3 entries, the new one becomes the fourth record and the
      // marker the fifth.
      reg.records.resize(static_cast<std::size_t>(reg.entries));
      reg.records.push_back(registry_entry(view10, registry_name(path), st.access_name, kFormKind));
      reg.records.push_back(registry_end_marker());
      if (!write_form_registry(host, reg)) fail("FORM.ADM cannot be written");
      form.clear();
    } else {
      fail("unknown setting \"" + key + "\"");
    }
  }
  if (!form.empty()) fail("form " + form + " has no end");
}

}  // namespace
}  // namespace zel

// Returns 0 when the whole home is built, 1 when a step throws and 2 for a wrong number of
// arguments. The steps share one host and its state, so their order matters.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: zel_demobuild <demo home> <sources> <home to write>\n";
    return 2;
  }
  const fs::path demo = argv[1];
  const fs::path sources = argv[2];
  const fs::path out = argv[3];
  try {
    fs::create_directories(out / "B");
    fs::create_directories(out / "C");
    // The host works on the home being written, and read_view looks for the screens there, so they
    // are copied before any view is built.
    for (const char* scr : {"B/CUST.SCR", "B/CUSTALT.SCR", "B/CUSTCITY.SCR", "B/ORDERS.SCR", "B/ORDLIST.SCR", "C/HELPUSER.SCR", "C/PROCUSER.SCR"})
      fs::copy_file(demo / scr, out / scr, fs::copy_options::overwrite_existing);
    // The key script is empty and has no snapshot function: the build runs without input.
    zel::Machine machine(zel::Drives(out), std::make_unique<zel::KeyScript>(std::vector<zel::ScriptItem>{}, nullptr));
    zel::Host host(machine);
    zel::read_configuration(zel::read_text(demo / "zel.cfg"), "zel.cfg", host.state());
    // The log's path depends on adm_path, so it is set after the configuration is read. The log is
    // only a by-product of building and is deleted at the end.
    host.state().log_name = host.state().adm_path + "LOGFILE.LOG";
    zel::write_adm(sources / "screen-adm.txt", out / "C" / "SCREEN.ADM");
    zel::build_view(host, 'B', "CUST", zel::source_rows(sources / "customers.txt"));
    // The city index of the alternate screen CUSTCITY.
    if (!zel::rebuild_other_indexes(host)) throw std::runtime_error("cannot write the other indexes of CUST");
    // build_view closed its own files, but the index rebuild ran after that, so files are closed
    // once more before the next view.
    host.files().close_all();
    zel::build_view(host, 'B', "ORDERS", zel::source_rows(sources / "orders.txt"));
    // The help menu's files: 15 text lines of 74 characters a page.
    zel::build_view(host, 'C', "HELPUSER", zel::page_rows(sources / "tutorial.txt", 15, 74));
    zel::build_view(host, 'C', "PROCUSER", zel::page_rows(sources / "procedure.txt", 15, 74));
    // Tables and forms both add their entries to the same FORM.ADM.
    zel::build_tables(host, sources / "tables.txt");
    zel::build_forms(host, sources / "forms.txt", out);
    zel::delete_file(host.drives(), host.state().adm_path + "LOGFILE.LOG");
  } catch (const std::exception& e) {
    std::cerr << "zel_demobuild: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
