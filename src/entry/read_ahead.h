#pragma once
// The data file read in runs of records straight from slot 3, so that a
// walk over many records costs one read per run of records rather than one
// per record. It is lent to the view files while it lives: every record
// written goes into the copy too (into a run not read yet through
// `written_`), so that the copy shows the records as the change in the
// making holds them, and a change that is taken back takes the copy with
// it. A record past the end of the file is left to the ordinary read,
// which reports it.

#include <map>
#include <string>
#include <vector>

#include "platform/file_slots.h"
#include "shared/views/view_files.h"

namespace zel {

class ReadAhead : public DataCopy {
 public:
  static constexpr long kRun = 256;  // records per read

  ReadAhead(ViewFiles& view, FileSlots& files, int reclen);
  ~ReadAhead() override;
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // Record `id` into `out`; false when it must be read the ordinary way.
  bool get(long id, std::string& out) override;
  // Record `id` will be asked for soon: its run is read now, and its bytes
  // are asked of the memory, so that the reads of a group's records wait
  // for the memory together rather than one after another.
  void prefetch(long id);
  // Record `id` as it was just written.
  void put(long id, const std::string& record) override;
  void forget() override;

 private:
  // The run that holds record `id`, read when it was not; nullptr when it
  // cannot be read.
  const std::string* run_of(long id);
  // Record `id` into its run's copy when the copy reaches it.
  bool place(std::string& run, long id, const std::string& rec) const;

  ViewFiles& view_;
  FileSlots& files_;
  const long reclen_;
  std::vector<std::string> runs_;
  std::vector<char> read_;               // 1 when runs_[k] was read
  std::map<long, std::string> written_;  // records written into runs not (or not far enough) read
};

}  // namespace zel
