#pragma once
// The registry "FORM.ADM" in adm_path: 80-byte records that list the
// selection tables (kind "TB") and the forms (kind two blanks) of each view
// and access name. Records 1..n are the entries; record n+1, whose first
// byte is not above the blank, ends them (what follows it is kept as it
// lies). Names are compared from their third character, so the drive
// letter never decides.

#include <string>
#include <string_view>
#include <vector>

#include "platform/drives.h"

namespace zel {

class Host;
struct CommonState;

inline constexpr int kRegistryReclen = 80;
inline constexpr int kRegistrySlot = 21;  // FORM.ADM, for one read or one rewrite

// The kinds of entry.
inline constexpr std::string_view kTableKind = "TB";
inline constexpr std::string_view kFormKind = "  ";

// The whole file as 80-byte records (a short last record padded with zero
// bytes) and the number of entries before the end marker.
struct FormRegistry {
  std::vector<std::string> records;
  int entries = 0;
};

// Splits the bytes of FORM.ADM into its records and counts the entries.
FormRegistry parse_form_registry(std::string_view bytes);

// Reads FORM.ADM. A missing file is an empty registry (true); a file that
// cannot be read gives false and an empty registry.
bool read_form_registry(Host& host, FormRegistry& registry);

// Writes the records as FORM.ADM whole: beside it first, then renamed over
// it, so that a failure leaves the old registry. False on a failure.
bool write_form_registry(Host& host, const FormRegistry& registry);

// The 80 bytes of an entry: view (10), name (10), access name (4), kind
// (2), 12 blanks, the 2-byte integer 0, 40 blanks.
std::string registry_entry(std::string_view view, std::string_view name, std::string_view access,
                           std::string_view kind);
// The end marker written after the last entry: character 1 in bytes 1 and
// 11 of `record` (blanks when it is empty).
std::string registry_end_marker(std::string record = {});
// True when the record ends the entries: its first byte is not above the blank.
bool registry_end(std::string_view record);

// The registry's form of a view or table name: drive, ":" and name without
// its extension, padded with blanks (or cut) to 10.
std::string registry_name(std::string_view stored);

// True when the entry has the kind, the view (from its third character)
// and the access name asked for.
bool registry_matches(std::string_view record, std::string_view kind, std::string_view view10,
                      std::string_view access);
// The entry's table or form name from its third character, up to 8
// characters, trailing blanks dropped.
std::string registry_short_name(std::string_view record);

}  // namespace zel
