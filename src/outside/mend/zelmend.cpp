/*
 * Takes the records of the list last shown through correction one after another and then goes back
 * to data entry. The ids are collected first, by reading the list again from the shared state it
 * left behind, so the sequence is fixed before the first record is changed. Each id then goes to
 * correct_record with a prompt naming its place in the list, and the outcome decides whether the
 * walk goes on. Without an open view it starts ZELTOP instead.
 */
#include "outside/mend/zelmend.h"

#include <optional>
#include <string>
#include <vector>

#include "shared/state/common_state.h"
#include "shared/state/program_start.h"
#include "shared/state/record_correction.h"
#include "shared/views/record_source.h"
#include "shared/state/screen_frame.h"
#include "shared/views/view_files.h"

namespace zel {
namespace {

constexpr const char* kTopic = "2.11.1";
constexpr int kFromList = 107;  // data entry on the open view, its form drawn afresh

// The ids of the list's records in its order; nullopt when the sort work
// files cannot be used (the message was shown). The key range and the
// position counter are as the list left them afterwards.
std::optional<std::vector<int>> list_records(Host& host) {
  CommonState& st = host.state();
  // Reading the list moves the position and may replace the key range in the shared state, so both
  // are copied here and put back once source and files are gone.
  const std::int16_t on = st.key_range_on, op = st.key_op, first = st.key_first_group, pos = st.browse_pos;
  const Text value = st.key_value;
  const Text start_key = st.field_label(st.max_fields + 1);
  std::vector<int> ids;
  bool readable = true;
  {
    ViewFiles files(host);
    files.compute_geometry();
    RecordSource source(host, files, !start_key.empty(), start_key);
    // A start key overrides the range condition for this reading: the operator becomes 1 and the
    // start key is the value compared.
    if (!start_key.empty()) {
      st.key_op = 1;
      st.key_value = start_key;
    }
    // An unsorted list is read from position 1; a sorted one needs open_sorted to succeed before
    // the first next().
    if (st.sort_key_len <= 0) st.browse_pos = 1;
    readable = st.sort_key_len <= 0 || source.open_sorted();
    while (readable && source.next() == RecordSource::Got::record) ids.push_back(source.id());
  }
  st.key_range_on = on;
  st.key_op = op;
  st.key_first_group = first;
  st.browse_pos = pos;
  st.key_value = value;
  if (!readable) return std::nullopt;
  return ids;
}

std::string count_text(long n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "S"); }

class Mend : public Program {
 public:
  void run(Host& host) override {
    CommonState& st = host.state();
    const ProgramStart start = start_program(st);
    if (start.fresh || !host.files().is_open(view_slot::kIndex)) {
      // Nothing to correct without a list on an open view.
      st.state_code = 0;
      host.start(st.pgm_path + "ZELTOP");
    }
    // The list's F3 (return_code 7) is taken: the corrections are entry.
    st.state_code = 0;
    st.return_code = 0;
    const std::optional<std::vector<int>> listed = list_records(host);
    // Unusable sort files give an empty list here, so the loop is skipped; listed itself still
    // tells this case from a list without records.
    const std::vector<int> ids = listed.value_or(std::vector<int>{});
    long stored = 0;
    bool ended = false;
    for (std::size_t i = 0; i < ids.size() && !ended; ++i) {
      CorrectionRequest request;
      request.id = ids[i];
      request.help_topic = kTopic;
      const std::string place = "RECORD " + std::to_string(i + 1) + " OF " + std::to_string(ids.size()) + " OF THE LIST";
      // The place text is captured by value because the prompt is drawn from inside
      // correct_record.
      request.draw_prompt = [&host, place] { draw_prompt(host, place); };
      // Only a stored record counts. Ended and failed both stop the walk, while any other outcome
      // moves on to the next record uncounted.
      switch (correct_record(host, request)) {
        case Correction::stored: ++stored; break;
        case Correction::ended: ended = true; break;
        case Correction::failed: ended = true; break;
        default: break;
      }
    }
    host.screen().set_colour(7, 0);
    if (listed)
      show_message(host, ids.empty() ? std::string("THE LIST HOLDS NO RECORDS TO CORRECT")
                                      : count_text(stored, "RECORD") + " CORRECTED");
    st.field_label(st.max_fields + 1).clear();
    st.state_code = kFromList;
    host.start(st.pgm_path + "ZELENTRY");
  }

 private:
  static void draw_prompt(Host& host, const std::string& place) {
    const CommonState& st = host.state();
    Screen& scr = host.screen();
    // The whole window width is blanked first, so a shorter text leaves no remains; a negative
    // width counts as 0, since converted to size_t it would be enormous.
    scr.put(st.msg_row - 1, st.win_col, std::string(static_cast<std::size_t>(std::max<int>(st.win_width, 0)), ' '),
            Colour{0, 7});
    scr.put(st.msg_row - 1, st.win_col, " CORRECTING: " + place + " ", Colour{0, 7});
    clear_message_area(host);
    scr.put(st.msg_row, st.win_col, "ENTER = NEXT FIELD   END = STORE, NEXT RECORD   F1 = SKIP IT", Colour{15, 0});
    scr.put(st.msg_row + 1, st.win_col, "F3 = END THE CORRECTIONS   F4 = HELP", Colour{15, 0});
    scr.set_colour(7, 0);
  }
};

}  // namespace

std::unique_ptr<Program> make_mend() { return std::make_unique<Mend>(); }

}  // namespace zel
