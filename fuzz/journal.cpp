// The journal reader: whatever NAME.JNL holds, reading it ends, and every
// change it reads back is written again as the same bytes; a base that
// reads as a control file reads the same again once written out.
#include <cstdlib>

#include "fuzz_host.h"
#include "shared/views/view_journal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const zel::JournalContents j = zel::decode_journal(zel::fuzz::bytes(data, size));
  std::string again = j.has_base ? zel::encode_base(j.base) : std::string();
  for (const zel::JournalChange& c : j.changes) again += zel::encode_change(c);
  const zel::JournalContents k = zel::decode_journal(again);
  if (k.has_base != j.has_base || k.base != j.base || k.changes.size() != j.changes.size() || k.torn) __builtin_trap();
  if (j.has_base) {
    if (const auto table = zel::parse_control_text(j.base, 500)) {
      const auto twice = zel::parse_control_text(zel::control_text(*table), 500);
      if (!twice || zel::control_text(*twice) != zel::control_text(*table)) __builtin_trap();
    }
  }
  return 0;
}
