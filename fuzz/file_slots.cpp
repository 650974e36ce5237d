// Sequential input of a text file: read_item and read_line, in the order the
// first byte of the input chooses, take any file apart without faults and
// always make progress to its end.
#include "platform/file_slots.h"

#include "fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned pattern = data[0];
  const std::string_view text = zel::fuzz::bytes(data + 1, size - 1);
  zel::fuzz::put_file('C', "INPUT.TXT", text);
  zel::Drives drives(zel::fuzz::run_home().path());
  zel::FileSlots files(drives);
  if (files.open_input(3, "C:INPUT.TXT") != zel::FileError::none) __builtin_trap();
  std::string out;
  // Every read takes at least one byte or ends the file; a few more reads
  // than bytes are allowed for the end itself.
  for (std::size_t n = 0; !files.eof(3); ++n) {
    if (n > text.size() + 2) __builtin_trap();
    const bool item = (pattern >> (n % 8)) & 1;
    const zel::FileError e = item ? files.read_item(3, out) : files.read_line(3, out);
    if (e != zel::FileError::none) break;
  }
  files.close(3);
  return 0;
}
