// The configuration reader: any zel.cfg either sets the common state or is
// refused with ConfigError.
#include "outside/config_reader.h"

#include "fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zel::CommonState state;
  try {
    (void)zel::read_configuration(zel::fuzz::bytes(data, size), "zel.cfg", state);
  } catch (const zel::ConfigError&) {
  }
  return 0;
}
