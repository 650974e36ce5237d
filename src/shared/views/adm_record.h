#pragma once
// The 80-byte record of the administration file "SCREEN.ADM" as it lies in
// the buffer of slot 5, tied to its seven fields.

#include <cstdint>
#include <string>
#include <string_view>

namespace zel {

struct CommonState;

inline constexpr int kAdmReclen = 80;

struct AdmRecord {
  std::string data_view;    // bytes 1-10: drive, ":", data view name
  std::string screen_view;  // bytes 11-20: drive, ":", screen name
  std::string access;       // bytes 21-24: access name
  std::string kind;         // bytes 25-26: "AL", "UP", "BR", "DB" or "PC"
  std::string key_name;     // bytes 27-38: label of the key field
  std::string key_len;      // bytes 39-40: 2-byte little-endian key length
  std::string description;  // bytes 41-80
};

// Splits an 80-byte record into its fields of 10, 10, 4, 2, 12, 2 and 40.
// A shorter record is taken as if the missing bytes were zero bytes.
AdmRecord tie_adm_record(std::string_view record);
// Joins the fields back into an 80-byte record; each field is cut or padded
// with blanks to its width (the key length with zero bytes).
std::string untie_adm_record(const AdmRecord& r);

// Sets the drive (first character) of the two view names to data_drive, or
// to the first character of scr_name when data_drive is a blank.
void set_adm_drives(const CommonState& state, AdmRecord& r);

// True when the record ends the table: its first byte is a control
// character (a record never written reads as zero bytes).
bool adm_table_end(std::string_view record);

// The key length of bytes 39-40.
std::int16_t adm_key_length(const AdmRecord& r);

// True for a master record: the data view and the screen name are the same
// view (compared from their third character, so the drives do not decide).
bool adm_is_master(const AdmRecord& r);

// True when the record belongs to `access_name` (compared over the 4 bytes
// of the field, the name padded with blanks).
bool adm_for_access(const AdmRecord& r, std::string_view access_name);

}  // namespace zel
