/*
 * Converts administration records between their raw bytes and seven text fields, and answers
 * questions about a record. Splitting and joining use the same widths in the same order, so an
 * unchanged record of full length comes back byte for byte.
 */
#include "shared/views/adm_record.h"

#include "shared/state/common_state.h"
#include "shared/state/convert.h"

namespace zel {
namespace {

// The widths add up to kAdmReclen; untie_adm_record repeats them and must change with them.
constexpr int kWidths[] = {10, 10, 4, 2, 12, 2, 40};

}  // namespace

AdmRecord tie_adm_record(std::string_view record) {
  std::string bytes = to_width(record, kAdmReclen, '\0');
  // The order of these pointers must match kWidths, since the loop pairs them by index.
  std::string* fields[7];
  AdmRecord r;
  fields[0] = &r.data_view;
  fields[1] = &r.screen_view;
  fields[2] = &r.access;
  fields[3] = &r.kind;
  fields[4] = &r.key_name;
  fields[5] = &r.key_len;
  fields[6] = &r.description;
  std::size_t at = 0;
  for (int i = 0; i < 7; ++i) {
    auto w = static_cast<std::size_t>(kWidths[i]);
    *fields[i] = bytes.substr(at, w);
    at += w;
  }
  return r;
}

std::string untie_adm_record(const AdmRecord& r) {
  std::string out;
  out.reserve(kAdmReclen);
  out += to_width(r.data_view, 10, ' ');
  out += to_width(r.screen_view, 10, ' ');
  out += to_width(r.access, 4, ' ');
  out += to_width(r.kind, 2, ' ');
  out += to_width(r.key_name, 12, ' ');
  out += to_width(r.key_len, 2, '\0');
  out += to_width(r.description, 40, ' ');
  return out;
}

// With neither name giving a drive, the record stays as it is.
void set_adm_drives(const CommonState& state, AdmRecord& r) {
  char drive = 0;
  if (!state.data_drive.empty() && state.data_drive[0] != ' ')
    drive = state.data_drive[0];
  else if (!state.scr_name.empty())
    drive = state.scr_name[0];
  if (drive == 0) return;
  if (!r.data_view.empty()) r.data_view[0] = drive;
  if (!r.screen_view.empty()) r.screen_view[0] = drive;
}

bool adm_table_end(std::string_view record) {
  // The unsigned cast keeps bytes above 127 from counting as control characters; a blank, 32, does
  // not end the table.
  return record.empty() || static_cast<unsigned char>(record[0]) < 32;
}

std::int16_t adm_key_length(const AdmRecord& r) { return bytes_int16(to_width(r.key_len, 2, '\0')); }

// "A:CUST" and "B:CUST" match.
bool adm_is_master(const AdmRecord& r) {
  return r.data_view.size() >= 2 && r.screen_view.size() >= 2 &&
         r.data_view.substr(2) == r.screen_view.substr(2);
}

bool adm_for_access(const AdmRecord& r, std::string_view access_name) {
  return to_width(r.access, 4, ' ') == to_width(access_name, 4, ' ');
}

}  // namespace zel
