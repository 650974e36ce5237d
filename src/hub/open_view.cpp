// Opening a view: reading and checking its screen file, its positions and
// lengths, its control file, and opening its index, log and data files.

#include "hub/hub.h"
#include "hub/alternate_binding.h"
#include "shared/views/index_update.h"
#include "shared/lookup/lookup_definition.h"
#include "shared/eval/compute_compiler.h"
#include "shared/screen/field_examination.h"
#include "shared/screen/layout_check.h"
#include "shared/lookup/lookup_table.h"
#include "shared/state/convert.h"
#include "shared/views/screen_file.h"
#include "shared/state/screen_frame.h"
#include "shared/views/view_files.h"
#include "shared/views/view_lookup.h"
#include "shared/views/view_recovery.h"

namespace zel {
namespace {

// The slot of the disk space test file (the platform has slots 1 to 15).
constexpr int kScratchSlot = 14;

}  // namespace

Hub::Step Hub::open_view(bool from_first_step) {
  CommonState& st = *st_;
  if (from_first_step) {
    if (st.run_options(7) > 0) {
      if (!take_procedure_step()) return list_failed_steps();
      st.return_code = 9;
      st.activity = 1;
    } else {
      st.screen_kind = st.acc_kind(st.access_index);
    }
  }
  st.saved_scr_name = st.scr_name;
  st.master_scr_name = st.screen_kind == 1 ? without_extension(st.dat_name) + ".SCR" : st.scr_name;
  return check_and_open();
}

// Steps 3 onwards of opening a view: every check, then the files.
Hub::Step Hub::check_and_open() {
  CommonState& st = *st_;
  const std::string name = without_extension(st.scr_name);
  auto must_be_corrected = [&] {
    show_message(*host_, "97-SCREEN " + name + " MUST BE CORRECTED");
    return Step::reject;
  };
  st.state_code = 0;
  st.lookup_count = 0;
  if (read_screen_fields(*host_)) return Step::reject;
  ComputeRun compute;
  FieldExamination exam;
  exam.compile_compute = [&compute](Host& h, int f) { return compile_compute(h, f, compute) == 0; };
  exam.read_lookup = [&compute](Host& h, int f) { return read_lookup_definition(h, f, compute); };
  if (!check_layout(*host_, [&exam](Host& h, int f) { return examine_field(h, f, exam); }) || exam.error != 0)
    return must_be_corrected();

  ViewLengths lengths;
  if (st.screen_kind == 0) {
    lengths = set_master_positions(st);
  } else {
    if (bind_alternate(*host_, compute, exam) == Binding::rejected) return Step::reject;
    if (exam.error != 0 || compute.error_flag != 0) return must_be_corrected();
  }
  // The lookup table; a single file report and a procedure step need none.
  // Cancelling at the lookup question leaves the view unopened too.
  if (st.lookup_count > 0 && st.run_options(1) == 0 && st.run_options(7) == 0 && build_lookup_tables(*host_) != 0)
    return Step::reject;
  if (st.screen_kind <= 1) {
    if (st.screen_kind == 1) lengths = alternate_lengths(*host_);
    // A record longer than a 16-bit length would wrap the positions round.
    if (lengths.record > INT16_MAX) return must_be_corrected();
    st.dat_reclen = static_cast<std::int16_t>(lengths.record);
    st.ind_len = static_cast<float>(lengths.index);
    st.key_len = 0;
    st.key_field = 0;
    for (int f = 1; f <= st.field_count; ++f) {
      if (st.field_attr(3, f) != 0) {
        st.key_len = st.field_attr(3, f);
        st.key_field = static_cast<std::int16_t>(f);
        break;
      }
    }
    if (st.dat_reclen <= 0 || st.key_len > st.ind_len) return must_be_corrected();
  }

  st.loaded_group = 0;
  // Damaged or missing files are refused, an interrupted session's
  // journal is replayed, before the counters are trusted.
  const HelpTopic topic = [this](Host&, std::string_view t) { help(std::string(t).c_str()); };
  settle_log(*host_);
  if (!other_journals_settled(*host_)) return Step::reject;
  // Changes a journal brings back are not in any log: the other indexes
  // of the data file are rebuilt.
  const std::string journal = journal_name(st.ctl_name);
  const bool interrupted = !journal.empty() && !host_->files().is_open(view_slot::kJournal) &&
                           file_exists(host_->drives(), name_in_data_dir(st, journal));
  // The marks go first: the recovery's note waits for a key, and zel may
  // end there.
  if (interrupted) mark_other_indexes(*host_);
  if (!recover_view_files(*host_, topic)) return Step::reject;
  if (read_control_header(*host_) == ControlHeader::damaged) return Step::reject;
  if (!check_view_counters(*host_, topic)) return Step::reject;
  st.group_dirty = 0;
  st.ctl_dirty = 0;
  if (st.next_id <= 1) {
    if (st.run_options(7) > 0) return Step::reject;
    if (st.screen_kind == 1) {
      show_message(*host_, "PLEASE RE-BUILD (UTILITY) " + without_extension(st.dat_name) +
                               " BEFORE PROCEEDING WITH DATA ENTRY");
      return Step::reject;
    }
  }
  if (st.group_capacity <= 0 || st.key_len != st.ctl_key_len) {
    if (st.run_options(7) > 0) return Step::reject;
    return must_be_corrected();
  }
  if (!check_view_index(*host_, topic)) return Step::reject;
  if (!own_index_sound(*host_)) return Step::reject;
  if (st.run_options(1) > 0 && st.next_id < 2) return Step::reject;
  if (st.disk_setup == "MULTI " && st.run_options(7) == 0) disk_space_test();

  st.mask_first.clear();
  for (int f = 1; f <= st.field_count; ++f)
    st.mask_first += st.field_mask(f).size() == 2 ? st.field_mask(f)[0] : '\x01';
  return open_view_files() ? Step::menu : Step::after_menu;
}

// A scratch file of 2048 bytes on the view's drive tells whether a data
// diskette is full; it only warns.
void Hub::disk_space_test() {
  CommonState& st = *st_;
  FileSlots& files = host_->files();
  const std::string scratch = without_extension(st.scr_name) + ".DMY";
  // A full directory already refuses to create the file.
  FileError e = files.open_random(kScratchSlot, scratch, 2048);
  if (e == FileError::none) {
    files.buffer(kScratchSlot).assign(2048, ' ');
    e = files.put(kScratchSlot, 1);
  }
  if (e == FileError::disk_full) {
    show_message(*host_, "26-WARNING: DATA DISKETTE IN DRIVE " + scratch.substr(0, 2) +
                             " IS FULL, DO NOT ADD NEW RECORDS");
  }
  files.close(kScratchSlot);
  delete_file(host_->drives(), scratch);
}

// Opens the log, index and data files once per pass, and again when another
// program closed them before handing back. A log still open keeps the
// changes not yet replayed onto the other indexes. False when the work goes
// on as after the menu.
bool Hub::open_view_files() {
  CommonState& st = *st_;
  FileSlots& files = host_->files();
  const bool log_open = files.is_open(view_slot::kLog);
  if (st.hub_view_open == 1 && log_open && files.is_open(view_slot::kIndex) && files.is_open(view_slot::kData))
    return true;
  st.hub_view_open = 1;
  ViewFiles& view = view_files();
  // The log is begun afresh only once the other indexes of the data file
  // hold every change an earlier session logged.
  if (!log_open) {
    settle_log(*host_);
    prepare_other_indexes(*host_);
    view.open_log();
    note_log_owner(*host_);
  }
  view.open_index();
  st.ctl_dirty = 0;
  st.group_dirty = 0;
  if (st.loaded_group > -1) st.loaded_group = 0;
  const std::string data = without_extension(st.dat_name);
  if (st.last_id >= st.max_records && st.return_code != 2 && st.return_code != 9) {
    show_message(*host_, "33-" + data + " IS FULL");
    return false;
  }
  st.view_limit = st.cfg_view_limit;
  if (st.next_id == 1 && st.screen_kind == 1) {
    show_message(*host_, "34-" + data + " IS EMPTY");
    return false;
  }
  if (st.next_id > 1 && !view.read_group_table()) return false;
  if (view.open_data() != FileError::none) {
    show_message(*host_, "35-" + data + " IS INCOMPATIBLE WITH " + without_extension(st.scr_name));
    host_->start(st.pgm_path + "ZELTOP");
  }
  view.compute_geometry();
  return true;
}

// The next step of a running report procedure whose screen file is sound;
// false when every step has been taken.
bool Hub::take_procedure_step() {
  CommonState& st = *st_;
  while (st.proc_step <= st.proc_step_count) {
    const int step = st.proc_step;
    set_data_names(st, name_to_blank(st.proc_view(step)));
    st.scr_name = name_to_blank(st.proc_screen(step)) + ".SCR";
    count_screen_fields(*host_);
    if (st.field_count > 0 && st.view_total > 0) {
      st.screen_kind = static_cast<std::int16_t>(st.proc_kind(step) == "A" ? 1 : 0);
      return true;
    }
    st.proc_error(step) = 1;
    ++st.proc_step;
  }
  return false;
}

Hub::Step Hub::list_failed_steps() {
  CommonState& st = *st_;
  Screen& scr = host_->screen();
  draw_frame(*host_);
  int row = 6;
  for (int step = 1; step <= st.proc_step_count; ++step) {
    if (st.proc_error(step) != 1) continue;
    std::string line = "VIEW " + name_to_blank(st.proc_screen(step));
    if (st.proc_table(step).find_first_not_of(' ') != std::string::npos) line += " USING TABLE=" + st.proc_table(step);
    line += " IN PROCEDURE " + name_to_blank(st.acc_proc(st.access_index)) + " IS INCORRECT";
    scr.locate(row++, st.win_col);
    scr.print(line);
  }
  host_->keyboard().wait(scr);
  return Step::back_at_menu;
}

}  // namespace zel
