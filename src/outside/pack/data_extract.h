#pragma once
// The data extract: the selected fields of the selected records
// (record_selection.h) written to a new view on drive B: (its screen,
// data, index and control files, registered in "SCREEN.ADM" for the
// access name with the right AL), or to a text file of the home: CSV
// (RFC 4180 quoting, a header row of the field labels, UTF-8) or fixed
// width (each field at its print length, no header, UTF-8). Every field is
// given at its print length field_width. Whole or not at all: the files
// are written beside their places and renamed, a view is registered last,
// and a failure removes what the extract wrote.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "outside/pack/record_selection.h"

namespace zel {

enum class ExtractKind { view, csv, text };

struct ExtractDestination {
  ExtractKind kind = ExtractKind::view;
  std::string name;  // a view name, or the file's path relative to the home
};

// The destination a typed answer names: a name with ".CSV" or ".TXT" at
// its end is a file of the home (a relative path that stays in the home),
// any other a new view. The numbered reason when it names neither.
std::optional<std::string> parse_destination(std::string_view typed, ExtractDestination& out);

// The longest record of a new view (the sum of the print lengths).
constexpr int kMostExtractColumns = 1580;

// Writes the records; returns how many were written. Throws JobError with
// a numbered message when the destination is refused or cannot be written;
// nothing of the extract is left behind then.
long extract_records(PackHost& pack, const std::vector<SelectedRecord>& records, const std::vector<int>& fields,
                     const ExtractDestination& to);

}  // namespace zel
