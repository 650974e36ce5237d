/*
 * Begins a data-entry session on the common state and routes each hand-over by its state_code. run
 * sends a fresh start away through leave_without_task; otherwise dispatch checks the index and
 * data buffers, takes up the code and enters menu_loop, which does not return. Control leaves the
 * session through host.start, or through the exception that end throws during a correction.
 */
#include "entry/entry.h"

#include "entry/entry_session.h"
#include "shared/screen/view_display.h"

namespace zel {
namespace {

class Entry : public Program {
 public:
  explicit Entry(RunBatch batch) : batch_(batch) {}
  void run(Host& host) override {
    const ProgramStart start = start_program(host.state());
    EntrySession session(host, start);
    session.batch = batch_;
    if (start.fresh) session.leave_without_task();
    session.dispatch();
  }

 private:
  const RunBatch batch_;
};

}  // namespace

std::unique_ptr<Program> make_entry() { return std::make_unique<Entry>(RunBatch{}); }
std::unique_ptr<Program> make_entry_batched(RunBatch batch) { return std::make_unique<Entry>(batch); }

// upd is built from files, so files must stay declared before it in the class: members are
// initialised in declaration order, not in the order of this list.
EntrySession::EntrySession(Host& h, const ProgramStart& start)
    : host(h), st(h.state()), files(h), upd(files), start_code(start.start_code) {}

void EntrySession::leave_without_task() {
  if (st.return_code == 7) {
    st.state_code = 0;
    start_code = 0;
    if (st.screen_kind == 1) st.master_scr_name.clear();
    host.start(st.pgm_path + "ZELTOP");
  }
  st.state_code = 102;
  host.start(st.pgm_path + "ZELHUB");
}

void EntrySession::end() {
  // Unwinds to correct, which returns Correction::ended; state_code and return_code stay as they
  // were.
  if (correcting) throw CorrectionEnded{};
  st.state_code = 110;
  st.return_code = static_cast<std::int16_t>(key_code);
  host.start(st.pgm_path + "ZELHUB");
}

void EntrySession::dispatch() {
  if (st.run_mode > 3) multi_record_run();
  compute_error = false;
  st.run_mode = 0;
  // The buffers of slots 1 and 3 must be the view's: ZELHUB opened them.
  files.compute_geometry();
  if (!files.field_index_buffer() || !files.field_data_buffer()) {
    show_cannot_read(host, st.dat_name);
    leave_without_task();
  }
  const int code = st.state_code;
  if (code == 107) {
    st.return_code = 0;
    st.state_code = 0;
    start_code = 0;
    st.key_shown_len = 0;
    st.record_shown = 0;
    st.field_label(st.max_fields + 1).clear();
    draw_empty_form(host, false);
    menu_loop(false);
  }
  st.state_code = 0;
  // Code 114 keeps the field selection it arrives with. Otherwise each stored field is selected,
  // because skipped passes unselected fields by during an update.
  if (code != 114) {
    for (int f = 1; f <= st.field_count; ++f) {
      if (field_len(f) > 0 && st.field_attr(attr::kRecordPos, f) > -1 &&
          !(st.screen_kind > 0 && st.field_attr(attr::kKind, f) == 3))
        st.field_selected(f) = 1;
    }
  }
  if (st.record_shown == 1 && !relocate_shown_record()) st.record_shown = 0;
  menu_loop(st.record_shown != 1);
}

int EntrySession::field_len(int f) const { return std::max<int>(st.field_attr(attr::kLength, f), 0); }
bool EntrySession::is_indexed(int f) const { return st.field_attr(attr::kIndexPos, f) > 0; }
int EntrySession::input_row(int f) const { return st.field_attr(attr::kRow, f); }
int EntrySession::input_col(int f) const {
  return st.field_attr(attr::kColumn, f) + st.field_attr(attr::kLabelLength, f);
}

}  // namespace zel
