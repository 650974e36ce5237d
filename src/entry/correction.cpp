// The correction of one stored record for another program: the record is
// shown in the view's form and walked as the update choice walks it; a
// change is stored as an update (journaled, logged for the other indexes).

#include <vector>

#include "entry/entry.h"
#include "entry/entry_session.h"
#include "shared/screen/view_display.h"

namespace zel {

bool EntrySession::locate_record(int id) {
  int counter = 0;
  for (int g = 1, steps = 0; g >= 1 && g <= st.group_count && steps < st.group_count; ++steps, g = st.group_tab(3, g)) {
    if (!files.load_group(g)) return false;
    for (int i = 1; i <= st.loaded_count; ++i) {
      ++counter;
      if (st.entry_id(i) != id) continue;
      upd.cur_group = g;
      upd.cur_pos = i;
      // As after a find: the shown record is the one before the position.
      st.browse_pos = static_cast<std::int16_t>(counter + 1);
      return true;
    }
  }
  return false;
}

Correction EntrySession::correct(const CorrectionRequest& request) {
  correcting = true;
  if (!request.help_topic.empty()) form_help = request.help_topic;
  after_help = request.draw_prompt;
  files.compute_geometry();
  if (!files.field_index_buffer() || !files.field_data_buffer()) {
    show_cannot_read(host, st.dat_name);
    return Correction::failed;
  }
  if (request.id < 1 || request.id > st.last_id || !locate_record(request.id)) return Correction::missing;
  if (!files.read_data_record(request.id)) return Correction::failed;
  upd.load_fields(1, st.field_count);
  // Every stored field can be corrected, as after a hand-over into entry;
  // the fields the report layout selected are its own again afterwards.
  struct KeptSelection {
    CommonState& st;
    std::vector<std::int16_t> flags;
    ~KeptSelection() {
      for (int f = 1; f <= static_cast<int>(flags.size()); ++f) st.field_selected(f) = flags[static_cast<std::size_t>(f - 1)];
    }
  } kept{st, {}};
  for (int f = 1; f <= st.field_count; ++f) kept.flags.push_back(st.field_selected(f));
  for (int f = 1; f <= st.field_count; ++f)
    if (field_len(f) > 0 && st.field_attr(attr::kRecordPos, f) > -1 &&
        !(st.screen_kind > 0 && st.field_attr(attr::kKind, f) == 3))
      st.field_selected(f) = 1;
  st.record_shown = 1;
  st.key_shown_len = 0;
  display_record(host);
  if (after_help) after_help();

  // As at the start of an operation of the entry menu: a return code of
  // 2, 6 or 7 would make the field check take the values as a query's.
  st.return_code = 0;
  assign_mode = 2;
  adding = 0;
  upd.update_mode = 1;
  upd.rebuild_entry = 0;
  upd.keep_id = 0;
  upd.top_freed = 0;
  std::vector<Text> before;
  for (int f = 1; f <= st.field_count; ++f) before.push_back(st.field_value(f));
  for (int f = 1; f <= st.upd_value.upper(); ++f) st.upd_value(f).clear();
  try {
    if (enter_record() == FormEnd::abandoned) return Correction::skipped;
    bool changed = false;
    for (int f = 1; f <= st.field_count && !changed; ++f) {
      Text now = st.field_value(f), was = before[static_cast<std::size_t>(f - 1)];
      now.resize(static_cast<std::size_t>(field_len(f)), ' ');
      was.resize(static_cast<std::size_t>(field_len(f)), ' ');
      changed = now != was;
    }
    if (!changed) return Correction::unchanged;
    if (!store_as_update()) return Correction::failed;
    st.ctl_dirty = 1;
    return Correction::stored;
  } catch (const CorrectionEnded&) {
    return Correction::ended;
  }
}

RecordCorrector entry_record_corrector() {
  return [](Host& host, const CorrectionRequest& request) {
    EntrySession session(host, ProgramStart{});
    return session.correct(request);
  };
}

}  // namespace zel
