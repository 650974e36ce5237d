#pragma once
// The machine a job of the command line runs on: the home's configuration
// in a common state, the file slots over its drives, and a keyboard with
// no one at it. Whatever a shared routine shows in the message area and
// waits on is kept as the job's message, and the wait is answered with
// Enter; a routine that keeps waiting ends the job.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "shared/state/host.h"

namespace zel {

// A job that cannot go on; what() is the message for stderr.
struct JobError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class PackHost {
 public:
  // Reads zel.cfg of the home and maps its drives; a missing or damaged
  // configuration throws JobError.
  // With `stop_at_message` the first wait for a key ends the job with
  // KeysExhausted once its message is kept.
  explicit PackHost(const std::filesystem::path& home, bool stop_at_message = false);
  PackHost(const PackHost&) = delete;
  PackHost& operator=(const PackHost&) = delete;

  Host& host() { return host_; }
  CommonState& state() { return host_.state(); }
  FileSlots& files() { return host_.files(); }
  // The messages shown since the last call, oldest first.
  std::vector<std::string> take_messages();

 private:
  std::vector<std::string> messages_;  // before the machine, whose keyboard fills it
  Machine machine_;
  Host host_;
};

// Opens master view `view` of drive B: as ZELHUB does before data entry:
// the screen file read, the record and index lengths set, damaged or
// missing files refused, a journal replayed, the counters checked and a
// broken index rebuilt. Throws JobError with the message shown when the
// view is refused. `notes` gets the notes shown on the way (a recovery).
void open_view(PackHost& pack, const std::string& view, std::vector<std::string>& notes);

// The data view of `view` when SCREEN.ADM registers it as an alternate
// screen of another view and never as a master; empty otherwise.
std::string master_of(PackHost& pack, const std::string& view);

// Reads the screen file of `view` and sets the lengths and the key field,
// without touching the other files. Throws JobError when it cannot be read
// or when `view` is an alternate screen (the jobs take its master).
void read_view_screen(PackHost& pack, const std::string& view);

// The fields that hold a value in the data record, in screen order.
std::vector<int> stored_fields(const CommonState& st);

// A field's label without blanks and the colon it may end with.
std::string field_name(const CommonState& st, int f);

}  // namespace zel

namespace zel {

// The entries of the opened view's index along its chain (key order): the
// id and the key text of each. Throws JobError when the index cannot be
// read.
struct ChainEntry {
  int id = 0;
  std::string key;
};
std::vector<ChainEntry> index_entries(PackHost& pack);

}  // namespace zel
