#pragma once
// Finding a view in the administration file for the current access name,
// and reading a view's files: the first line of its control file, the
// number of fields of its screen file and the fields themselves.

#include <functional>
#include <string>
#include <string_view>

namespace zel {

class Host;
struct CommonState;

// --- Find view ----------------------------------------------------------

struct FoundView {
  int record = 0;         // record number in "SCREEN.ADM"; 0 = not found or cancelled
  bool failed = false;    // the search failed (message 02 or 03 was shown)
  bool in_use = false;    // the name is registered for another access name
  std::string right;      // the right (record kind) of the record found
  std::string alternate;  // search by key field: the alternate screen name
};

// Shows a help topic ("0.03"); given by the caller that owns the viewer.
using HelpTopic = std::function<void(Host&, std::string_view topic)>;

// Looks up scr_name for access_name in adm_path + "SCREEN.ADM".
// screen_kind on entry is the search mode (0: only the master record
// counts) and on return tells what was found (0 master, 1 alternate). In
// state_code 6 only report views and procedures count, otherwise they are
// skipped. A screen registered both as master and as alternate is settled
// by asking the user. For an alternate, dat_name, ind_name and ctl_name
// become the names of its data view.
// With state_code 1000 or more the record is found by `key_field_name` (12
// characters) and the data view name instead.
FoundView find_view(Host& host, std::string_view key_field_name = {}, const HelpTopic& help = {});

// --- Read control header --------------------------------------------------

enum class ControlHeader {
  read,     // the six counters were taken from the file
  empty,    // no file, an empty one, or no records: note 04, defaults set
  damaged,  // a header that is short or not six sound counters: message 06,
            // defaults set; the files must not be written over
};

// Takes ctl_key_len, last_id, group_count, group_capacity, next_id and
// record_count from the first line of the control file (slot 4). An empty
// control file gives the counters of an empty file set and loaded_group -1.
ControlHeader read_control_header(Host& host);

// --- Screen fields ----------------------------------------------------------

// Counts the fields of scr_name into field_count (-1 the file cannot be
// opened, message 01; 0 empty or more than max_fields) and keeps in
// view_total the longest field with its label. A file that is damaged
// part-way counts the fields before the damage.
// A change of the view's layout that an interruption left half in place
// (set_commit.h) is finished first, unless `finish_changes` is false.
void count_screen_fields(Host& host, bool finish_changes = true);

// Reads fields 1..field_count of scr_name into the field tables; in
// state_code 9 or more only the first line of each field is kept. Returns
// the error flag: true when the file could not be opened or read whole.
bool read_screen_fields(Host& host);

// Normalises the ranges of a value list for a field of `len` characters:
// in "LOW-HIGH" a "*" of the low bound becomes a blank and one of the high
// bound the character `high`. Values are `len` characters, separated by one
// character.
void normalise_wildcard_ranges(std::string& list, int len, char high);

// True when an edit specification holds a statement (ASSIGN, COMPUTE,
// COMPUTE-DATE, TALLY, LOOKUP) rather than a list of values.
bool holds_statement(std::string_view list);

}  // namespace zel
