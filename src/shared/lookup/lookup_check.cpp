#include "shared/lookup/lookup_check.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "shared/screen/field_colour.h"
#include "shared/state/host.h"
#include "shared/lookup/lookup_rows.h"
#include "shared/views/screen_file.h"
#include "shared/screen/view_display.h"

namespace zel {
namespace {

// The slot of the lookup file's data file, opened for one read.
constexpr int kLookupDataSlot = 21;

}  // namespace

int find_lookup_entry(const CommonState& st, int f, std::string_view key) {
  const int count = lookup_entry_count(st, f);
  if (count == 0) return -1;
  const std::size_t kl = std::min<std::size_t>(key.size(), static_cast<std::size_t>(st.stmt_desc(2, 1, f) - 2));
  const std::string_view wanted = key.substr(0, kl);
  const auto beginning = [&](int i) { return lookup_entry(st, f, i).substr(2, kl); };
  // Halving the range: the first entry whose key does not begin below the
  // wanted text. Keys in key order keep their beginnings in order too.
  int lo = 0, hi = count;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (beginning(mid) < wanted) lo = mid + 1;
    else hi = mid;
  }
  return lo < count && beginning(lo) == wanted ? lo : -1;
}

bool copy_from_lookup(Host& host, int f, int id, EntryWalk walk) {
  CommonState& st = host.state();
  int k = 0;
  for (int j = 1; j <= st.lookup_count && k == 0; ++j)
    if (std::abs(st.lookup_file(j, 1)) == f) k = j;
  if (k == 0 || st.lookup_file(k, 4) <= 0) return false;
  const int reclen = st.lookup_info(k, 2);
  if (reclen <= 0 || id < 1) return false;

  // One record of the lookup file; a file that is missing or too short
  // leaves the form as it is.
  FileSlots& files = host.files();
  // The records lie in the data file of the lookup file's data view.
  std::string name = st.lookup_name(k, lookup_data_column(st));
  if (name.find_first_not_of(' ') == std::string::npos) name = st.lookup_name(k, 2);
  name.erase(name.find_last_not_of(' ') + 1);
  const bool read = files.open_random(kLookupDataSlot, name_in_data_dir(st, name + ".DAT"), reclen, false) == FileError::none &&
                    static_cast<long>(id) * reclen <= files.length(kLookupDataSlot) && files.get(kLookupDataSlot, id) == FileError::none;
  const std::string record = read ? files.buffer(kLookupDataSlot) : std::string();
  files.close(kLookupDataSlot);
  if (!read) return false;

  Screen& scr = host.screen();
  const int copies = std::min<int>(st.lookup_file(k, 4), st.lookup_map.upper(0));
  int last = walk.reached;
  for (int j = 1; j <= copies; ++j) last = std::max<int>(last, st.lookup_map(j, k, 1));
  last = std::min<int>(last, st.field_count);
  // A field not reached yet that carries its value from the record before
  // shows that value when the walk comes to it, also once it counts as reached.
  for (int g = walk.reached + 1; walk.adding && g <= last; ++g) {
    if (g == f || st.field_attr(attr::kCarry, g) <= 0 || st.field_note(g).empty()) continue;
    std::string carried = st.field_note(g);
    carried.resize(static_cast<std::size_t>(std::max<int>(st.field_attr(attr::kLength, g), 0)), ' ');
    st.field_value(g) = carried;
  }
  for (int j = 1; j <= copies; ++j) {
    const int g = st.lookup_map(j, k, 1), len = st.lookup_map(j, k, 2), pos = st.lookup_map(j, k, 3);
    if (g < 1 || g > st.field_count || len <= 0 || pos < 1 || pos + len - 1 > static_cast<int>(record.size())) continue;
    const auto width = static_cast<std::size_t>(std::max<int>(st.field_attr(attr::kLength, g), 0));
    std::string value(width, ' ');
    value.replace(0, std::min(width, static_cast<std::size_t>(len)), record, static_cast<std::size_t>(pos - 1),
                  std::min(width, static_cast<std::size_t>(len)));
    st.field_value(g) = value;
    walk.reached = std::max(walk.reached, g);
    if (!field_shown(st, g) || width == 0) continue;
    // Shown as an input area shows a value: its trailing blanks as "_".
    std::string shown = value;
    for (auto i = shown.size(); i > 0 && shown[i - 1] == ' '; --i) shown[i - 1] = '_';
    set_field_colour(host, g);
    scr.put(st.field_attr(attr::kRow, g), st.field_attr(attr::kColumn, g) + st.field_attr(attr::kLabelLength, g), shown,
            scr.colour());
    scr.set_colour(7, 0);
  }
  scr.locate(st.field_attr(attr::kRow, f), st.field_attr(attr::kColumn, f) + st.field_attr(attr::kLabelLength, f));
  return true;
}

bool check_lookup_at_entry(Host& host, int f, std::string_view typed, EntryWalk walk) {
  CommonState& st = host.state();
  const std::size_t kl = std::min<std::size_t>(typed.size(), static_cast<std::size_t>(std::max(st.stmt_desc(2, 1, f) - 2, 0)));
  if (kl > 0 && typed.substr(0, kl).find_first_not_of(' ') == std::string_view::npos) return true;
  const int i = find_lookup_entry(st, f, typed);
  if (i < 0) return false;
  const std::int16_t id = lookup_entry_id(lookup_entry(st, f, i));
  st.lookup_id = id;
  copy_from_lookup(host, f, id, walk);
  return true;
}

}  // namespace zel
