#pragma once
// The 80-byte record of the administration file "SCREEN.ADM" as it lies in
// the buffer of slot 5, tied to its seven fields.

#include <string>
#include <string_view>

namespace zel {

struct CommonState;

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
AdmRecord tie_adm_record(std::string_view record);
// Joins the fields back into an 80-byte record.
std::string untie_adm_record(const AdmRecord& r);

// Sets the drive (first character) of the two view names to data_drive, or
// to the first character of scr_name when data_drive is a blank.
void set_adm_drives(const CommonState& state, AdmRecord& r);

}  // namespace zel
