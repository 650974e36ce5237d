#pragma once
// Where the records of a report come from, one at a time, into the field
// values: in the order of the sort work files when the report was sorted,
// otherwise along the view's index chain, limited by the key range and the
// start key and resuming after the entries the position counter has
// passed. In file order the query is tested on each record (first on the
// index entry text when every field it names is indexed, so that a record
// is read only when its entry qualifies); sorted records qualified when
// they were sorted.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/eval/query_fields.h"
#include "shared/views/sort_files.h"
#include "shared/state/state_array.h"

namespace zel {

class Host;
class RecordUpdate;
class ViewFiles;

class RecordSource {
 public:
  enum class Got {
    record,    // the next record is in field_value (and dat_rec)
    end,       // no more records
    bad_data,  // a record number outside the data file ("36-" was shown)
    failed,    // a file could not be read (the message was shown)
  };

  // `start_key`: with `use_start_key`, only records whose key begins with
  // it are reported (the key range is then equality on it).
  RecordSource(Host& host, ViewFiles& files, bool use_start_key, const Text& start_key);
  ~RecordSource();

  // Opens the sort work files of a sorted report; false when they cannot
  // be used (the message was shown).
  bool open_sorted();
  Got next();
  // The id of the record next() delivered last.
  int id() const { return id_; }

 private:
  Got next_sorted();
  Got next_unsorted();
  bool load_entries(int g);
  bool qualifies(bool& error);
  // The data file's records, read once when the file is small enough.
  void fill_cache();
  // Record `id` into dat_rec and field_value (only into dat_rec when
  // `query_fields_only`: the query judges it through query_fields_).
  Got read_record(int id, bool query_fields_only = false);
  Got bad(int position, int id);

  Host& host_;
  ViewFiles& files_;
  std::unique_ptr<RecordUpdate> fields_;
  bool cache_tried_ = false;
  std::string cache_;
  std::optional<QueryFields> query_fields_;  // made at the first record
  bool use_start_key_;
  Text start_key_;
  bool sorted_ = false;
  SortControl control_;
  std::unique_ptr<SortedReader> reader_;

  // The walk along the index chain.
  bool started_ = false;
  int group_ = 0;
  int steps_ = 0;
  int counter_ = 0;
  bool past_first_above_ = false;
  std::vector<std::int16_t> ids_;
  std::vector<Text> texts_;
  std::size_t at_ = 0;
  int id_ = 0;
};

}  // namespace zel
