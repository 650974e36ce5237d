// The help source reader: any source either builds into pages, records and
// viewer settings, or is refused with HelpSourceError.
#include "outside/help_source.h"

#include "fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<zel::HelpPage> pages;
  try {
    pages = zel::parse_help_source(zel::fuzz::bytes(data, size), "help.txt");
  } catch (const zel::HelpSourceError&) {
    return 0;
  }
  const std::string file = zel::help_file_bytes(pages);
  if (file.size() != pages.size() * zel::help_file::kRecordLength) __builtin_trap();
  (void)zel::help_settings(pages);
  return 0;
}
