// The consistency check of a view's files (declared in view_check.h).

#include "shared/views/view_check.h"

#include <algorithm>
#include <filesystem>

#include "shared/state/common_state.h"
#include "shared/state/host.h"
#include "shared/views/chain_keys.h"
#include "shared/views/screen_file.h"
#include "shared/views/view_files.h"
#include "shared/views/view_lookup.h"

namespace zel {

// Sets the names and lengths of one master view in the host's state, then reads back its screen,
// control header, group table, index groups and data records, and appends a line to `out` for what
// disagrees. The order matters: the key field comes from the screen, the counters from the control
// header, and the walk over the groups needs the table that read_group_table has filled. Where
// later steps depend on a failed one the check returns at once; a bad entry is noted and the walk
// goes on. The names, lengths and counters set here stay in the state afterwards.
void list_view_problems(Host& host, const std::string& view, std::vector<std::string>& out, const std::string& alternate,
                        char drive, const std::string& index_base) {
  CommonState& st = host.state();
  set_view_names(st, drive, view);
  st.log_name = st.adm_path + "LOGFILE.LOG";
  st.state_code = 0;
  st.screen_kind = 0;
  count_screen_fields(host, false);  // the check writes nothing
  if (st.field_count <= 0 || read_screen_fields(host)) {
    out.push_back("the screen file cannot be read");
    return;
  }
  const ViewLengths lengths = set_master_positions(st);
  st.dat_reclen = static_cast<std::int16_t>(lengths.record);
  st.ind_len = static_cast<float>(lengths.index);
  st.key_field = 0;
  // The first field with a non-zero length becomes the key; setting key_field ends the loop.
  for (int f = 1; f <= st.field_count && st.key_field == 0; ++f) {
    if (st.field_attr(3, f) != 0) {
      st.key_len = st.field_attr(3, f);
      st.key_field = static_cast<std::int16_t>(f);
    }
  }
  if (!alternate.empty()) {
    // The alternate's first stored field names the key of its index.
    FileSlots& slots = host.files();
    Text label;
    if (slots.open_input(2, name_in_data_dir(st, std::string(1, drive) + ":" + alternate + ".SCR")) == FileError::none) {
      ScreenField field;
      while (read_screen_field(slots, 2, field) == FieldRead::field)
        if (field.attr[3] > 0) {
          label = field.label;
          break;
        }
    }
    slots.close(2);
    // The master's own key is dropped and looked for again. A field qualifies if it has a length
    // (attribute 3), a place in the index entry (attribute 11) and the alternate's label;
    // key_field still 0 means none does.
    st.key_field = 0;
    for (int f = 1; f <= st.field_count && st.key_field == 0; ++f)
      if (st.field_attr(3, f) > 0 && st.field_attr(11, f) > 0 && st.field_label(f) == label) {
        st.key_field = static_cast<std::int16_t>(f);
        st.key_len = st.field_attr(3, f);
      }
    if (st.key_field == 0) {
      out.push_back("the alternate's first field is no indexed field of the master");
      return;
    }
    const std::string base = std::string(1, drive) + ":" + (index_base.empty() ? alternate : index_base);
    st.ind_name = base + ".INS";
    st.ctl_name = base + ".CTS";
  }
  // ViewFiles compares a loaded group's count with the table, so a group number left from earlier
  // work could make a sound table fail.
  st.loaded_group = 0;
  // Gives -1 for a file that cannot be resolved or measured, which keeps it apart from an empty
  // file's 0.
  const auto size_of = [&](const std::string& stored) -> long {
    std::filesystem::path p;
    std::error_code ec;
    if (host.drives().resolve(name_in_data_dir(st, stored), p) != FileError::none) return -1;
    const auto n = std::filesystem::file_size(p, ec);
    return ec ? -1 : static_cast<long>(n);
  };
  const ControlHeader header = read_control_header(host);
  const long data_size = size_of(st.dat_name);
  if (header == ControlHeader::empty) {
    // A view without records: sound, unless its control file is missing
    // or empty beside a data file that holds records.
    if (data_size > 0 && size_of(st.ctl_name) <= 0)
      out.push_back("the control file is missing or empty beside a data file that holds records");
    return;
  }
  if (header != ControlHeader::read) {
    out.push_back("the control header is not six sound counters");
    return;
  }
  if (st.ctl_key_len != st.key_len) out.push_back("the control file's key length differs from the screen's");
  ViewFiles files(host);
  // With 100-byte records a file of 250 bytes leaves 50 over and is reported. A size of -1 is
  // passed over here.
  if (data_size > 0 && st.dat_reclen > 0 && data_size % st.dat_reclen != 0)
    out.push_back("the data file holds " + std::to_string(data_size) + " bytes, not a whole number of " +
                  std::to_string(st.dat_reclen) + "-byte records");
  // The index is opened before the table is read, because the table check can compare blocks with
  // the file's length only while that slot is open.
  if (files.open_index() != FileError::none || files.open_data() != FileError::none) {
    out.push_back("the index or data file cannot be opened");
    return;
  }
  if (!files.read_group_table()) {
    out.push_back(std::string("the group table does not hold: ") + describe(files.fault()));
    return;
  }

  ChainKeys keys(st.field_attr(11, st.key_field), st.key_len);
  // Indexed by the id itself: last_id 3 gives four cells, and cell 0 stays unused.
  std::vector<int> seen(static_cast<std::size_t>(std::max<int>(st.last_id, 0)) + 1, 0);
  int count = 0;
  // Follows the next pointers from group 1 until 0; the step limit ends the walk even if they
  // loop.
  for (int g = st.group_count > 0 ? 1 : 0, steps = 0; g != 0 && steps < st.group_count; ++steps) {
    if (!files.read_group(g)) {
      out.push_back("group " + std::to_string(g) + " cannot be read");
      return;
    }
    for (int i = 1; i <= st.loaded_count; ++i) {
      ++count;
      const int id = st.entry_id(i);
      const Text text = st.entry_text(i);
      const std::string where = "group " + std::to_string(g) + " entry " + std::to_string(i) + " (id " +
                                std::to_string(id) + ", \"" + text + "\")";
      const std::string before = keys.last_key();
      if (!keys.entry(text)) out.push_back(where + ": out of key order after \"" + before + "\"");
      // Such an id must not reach `seen`, which has no cell for it.
      if (id < 1 || id > st.last_id) {
        out.push_back(where + ": the id lies outside 1 .. last_id");
        continue;
      }
      // Testing for exactly 2 gives one message per id, even if it turns up three times.
      if (++seen[static_cast<std::size_t>(id)] == 2) out.push_back(where + ": the id is indexed twice");
      if (!files.read_data_record(id)) {
        out.push_back(where + ": the data record cannot be read");
        continue;
      }
      for (int f = 1; f <= st.field_count; ++f) {
        // Places count from 1: with at 1, pos 11 and len 8, characters 0 to 7 of the entry must
        // equal characters 10 to 17 of the record.
        const int at = st.field_attr(11, f), pos = st.field_attr(5, f), len = st.field_attr(3, f);
        if (at <= 0 || pos <= 0 || len <= 0) continue;
        const Text in_entry = text.substr(static_cast<std::size_t>(at - 1), static_cast<std::size_t>(len));
        const Text in_record = st.dat_rec.substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(len));
        if (in_entry != in_record)
          out.push_back(where + ": field " + std::to_string(f) + " holds \"" + in_record + "\" in the record");
      }
    }
    if (!keys.group_end(st.group_key(g), st.loaded_count))
      out.push_back("group " + std::to_string(g) + ": its key in the group table is \"" + st.group_key(g).substr(0, 9) +
                    "\", its highest entry gives \"" + keys.expected_group_key().substr(0, 9) + "\"");
    g = st.group_tab(3, g);
  }
  // Ids 1, 1, 3 with last_id 3 pass this count; the doubled 1 and the missing 2 are told by the
  // other tests.
  if (count != st.last_id)
    out.push_back("the chain holds " + std::to_string(count) + " entries, last_id is " + std::to_string(st.last_id));
  for (int id = 1; id <= st.last_id; ++id)
    if (seen[static_cast<std::size_t>(id)] == 0) out.push_back("id " + std::to_string(id) + " is not indexed");
}

}  // namespace zel
