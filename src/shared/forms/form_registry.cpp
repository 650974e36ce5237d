/*
 * Holds the registry as a list of 80-byte strings that is read whole and written back whole.
 * Entries are built and taken apart at fixed offsets, with the view at 0, the name at 10, the
 * access name at 20 and the kind at 24, so building, matching and name extraction must change
 * together. Parsing keeps the records behind the end marker, and writing puts them back with the
 * rest.
 */
#include "shared/forms/form_registry.h"

#include "shared/state/common_state.h"
#include "shared/state/convert.h"
#include "shared/state/host.h"
#include "shared/views/screen_file.h"

namespace zel {
namespace {

std::string registry_file(const CommonState& st) { return st.adm_path + "FORM.ADM"; }

}  // namespace

FormRegistry parse_form_registry(std::string_view bytes) {
  FormRegistry reg;
  const std::size_t len = kRegistryReclen;
  for (std::size_t at = 0; at < bytes.size(); at += len) {
    std::string rec(bytes.substr(at, len));
    rec.resize(len, '\0');
    reg.records.push_back(std::move(rec));
  }
  // Without an end marker every record counts as an entry. A record of zero bytes also ends the
  // count.
  while (reg.entries < static_cast<int>(reg.records.size()) &&
         !registry_end(reg.records[static_cast<std::size_t>(reg.entries)]))
    ++reg.entries;
  return reg;
}

bool read_form_registry(Host& host, FormRegistry& registry) {
  registry = {};
  FileSlots& files = host.files();
  const std::string name = registry_file(host.state());
  const FileError e = files.open_random(kRegistrySlot, name, kRegistryReclen, false);
  if (e == FileError::not_found) return true;
  if (e != FileError::none) return false;
  const long length = files.length(kRegistrySlot);
  std::string bytes;
  bool ok = length >= 0;
  // A length of 200 takes three reads. The third record would end at 240, past the end of the
  // file, so an error there is tolerated, while an error on a full record fails the whole read.
  for (long r = 1; ok && (r - 1) * kRegistryReclen < length; ++r) {
    if (files.get(kRegistrySlot, r) != FileError::none && (r * kRegistryReclen <= length)) ok = false;
    bytes += files.buffer(kRegistrySlot);
  }
  files.close(kRegistrySlot);
  if (!ok) return false;
  // Cuts off what the last buffer holds past the file's end, so that parsing pads a short record
  // with zero bytes instead.
  bytes.resize(static_cast<std::size_t>(length));
  registry = parse_form_registry(bytes);
  return true;
}

bool write_form_registry(Host& host, const FormRegistry& registry) {
  FileSlots& files = host.files();
  const std::string target = registry_file(host.state());
  const std::string fresh = target + "$";
  auto fail = [&] {
    files.close(kRegistrySlot);
    delete_file(host.drives(), fresh);
    return false;
  };
  // A leftover of an earlier failed write goes first, so that none of its records can remain
  // behind the new ones.
  delete_file(host.drives(), fresh);
  if (files.open_random(kRegistrySlot, fresh, kRegistryReclen) != FileError::none) return fail();
  long r = 0;
  for (const std::string& rec : registry.records) {
    files.buffer(kRegistrySlot) = to_width(rec, kRegistryReclen);
    if (files.put(kRegistrySlot, ++r) != FileError::none) return fail();
  }
  files.close(kRegistrySlot);
  if (rename_file(host.drives(), fresh, target) != FileError::none) return fail();
  return true;
}

std::string registry_entry(std::string_view view, std::string_view name, std::string_view access,
                           std::string_view kind) {
  std::string out = to_width(view, 10) + to_width(name, 10) + to_width(access, 4) + to_width(kind, 2) + std::string(12, ' ');
  out += std::string(2, '\0');  // the integer 0
  out += std::string(40, ' ');
  return out;
}

std::string registry_end_marker(std::string record) {
  if (record.empty()) record.assign(kRegistryReclen, ' ');
  record.resize(kRegistryReclen, ' ');
  record[0] = '\1';
  record[10] = '\1';
  return record;
}

bool registry_end(std::string_view record) {
  // Compared as unsigned, so a first byte above 127 counts as text and does not end the entries as
  // a negative char would.
  return record.empty() || static_cast<unsigned char>(record[0]) <= ' ';
}

std::string registry_name(std::string_view stored) {
  return to_width(stored.size() > 4 ? without_extension(stored) : std::string(stored), 10);
}

bool registry_matches(std::string_view record, std::string_view kind, std::string_view view10,
                      std::string_view access) {
  // The kind ends at byte 26, so a shorter record matches nothing and the pieces cut out below
  // stay in range.
  if (record.size() < 26) return false;
  return record.substr(24, 2) == kind && record.substr(2, 8) == to_width(view10, 10).substr(2) &&
         record.substr(20, 4) == to_width(access, 4);
}

std::string registry_short_name(std::string_view record) {
  std::string name(record.size() >= 20 ? record.substr(12, 8) : std::string_view{});
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
  return name;
}

}  // namespace zel
