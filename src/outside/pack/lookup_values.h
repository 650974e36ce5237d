#pragma once
// The LOOKUP fields of the view open in the state, for the jobs that add
// records without a form (the import, move/copy): their tables built as
// ZELHUB builds them for entry, each value checked against the keys of its
// lookup file, and the fields a lookup copies taken from the record found.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "shared/screen/view_display.h"

namespace zel {

class PackHost;

class LookupValues {
 public:
  // Reads the lookups of `fields` and builds their tables. A lookup that
  // cannot be built refuses the job (its values could not be checked):
  // JobError with the first numbered message shown, and `nothing_done`
  // after it.
  LookupValues(PackHost& pack, const std::vector<int>& fields, const std::string& nothing_done);

  // A new record's values follow: what was found for the last is dropped.
  void begin_record() { found_.clear(); }
  // The field check's lookup search for the record's values; a key found
  // is remembered for copy_found().
  LookupCheck search();
  // Whether the last refusal of the check was a key its lookup file lacks.
  bool not_a_key() const { return not_a_key_; }
  // The lookup file of field f, as its definition names it.
  std::string file_of(int f) const;
  // Every field a found key's record gives a value: put(g, value), g the
  // field, the value as wide as the field.
  void copy_found(const std::function<void(int g, const std::string& value)>& put);

 private:
  int definition_of(int f) const;

  PackHost& pack_;
  std::vector<std::pair<int, int>> found_;  // lookup field, id of the record its value found
  bool not_a_key_ = false;
};

}  // namespace zel
