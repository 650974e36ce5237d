#pragma once
// A change of an existing master view's layout. The fields painted anew are
// matched to the fields the view had (a stored field to a stored field, a
// label to a label): first by the place of the input area, then by label,
// so that each stored field carries its values and settings on. A change
// that moves a value within the record (a length, a field added, removed
// or put in another order) or changes what is indexed rewrites the data
// file into the new layout and builds the index afresh; any other change
// rewrites the screen file alone.
//
// The rewrite is whole or not at all: the new data, index, control and
// screen files (and the own indexes of alternates, and "SCREEN.ADM" when
// the key changed) are written beside their places under "$NAME", checked
// as `zel check` checks a view, and only then moved into place under a
// commit file (set_commit.h), the old ones kept as "~NAME" until all of
// the new set is there. Alternate screens of the view must still bind to
// the new layout and keep every field they show.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "outside/tools/painted_view.h"
#include "shared/views/screen_file.h"

namespace zel {

class Host;

struct LayoutChange {
  char drive = 'B';
  std::string name;                      // the view, "BOOKS"
  std::vector<PaintedField> old_fields;  // as its screen file holds them
  std::vector<PaintedField> fresh;       // the new layout
  std::vector<int> source;               // per fresh field: the old field it carries on (0-based), or -1
};

// Reads the view's screen file into old_fields (a change of its layout
// that an interruption left half in place finished first); false when it
// cannot be read or holds no field (nothing shown).
bool read_old_layout(Host& host, LayoutChange& change);

// For each fresh field the old field it carries on, or -1 for a new one.
std::vector<int> match_fields(const std::vector<PaintedField>& old_fields, const std::vector<PaintedField>& fresh);

// Gives each fresh stored field its old field's mask (fitted to the new
// length), statement, indexed mark and kept attributes, and renumbers the
// field numbers "#n" of compute statements to the new field order (a field
// no longer there becomes "#0", which the examination refuses).
void carry_settings(LayoutChange& change);

// True when the record or the index entries change shape.
bool record_layout_changes(const LayoutChange& change);

// The reason the view's files cannot take a layout change ("260-..."), or
// nothing when they are sound (a journal left by an interruption is
// replayed first, as the opening of the view does).
std::optional<std::string> damaged_files_problem(Host& host, char drive, std::string_view name);

struct RewriteCount {
  long records = 0;  // records of the data file
  long cut = 0;      // values that lose characters in a shortened field
};
// What a rewrite into the new layout does; false when the data file cannot be read.
bool count_rewrite(Host& host, const LayoutChange& change, RewriteCount& out);

// Rewrites the view into the new layout as above. A failure shows its
// numbered message and leaves the view's files as they were.
bool rewrite_view_layout(Host& host, const LayoutChange& change);

// Writes the new screen file alone (for a change that keeps the record).
bool rewrite_screen_file(Host& host, const LayoutChange& change);

// Builds the own index of an alternate of master view `name` (on `drive`,
// laid out as `fields`) from the master's data file: its stored names
// `ind` and `ctl` ("B:CUSTCITY.INS", ".CTS"), the entries ordered by the
// `key_len` characters at `key_at` of the entry text, written beside the
// old ones and renamed over them. False when the data file cannot be read
// or a write fails.
bool build_alternate_index(Host& host, char drive, std::string_view name, const std::vector<PaintedField>& fields,
                           const std::string& ind, const std::string& ctl, int key_at, int key_len);

}  // namespace zel
