// The numeric value of a text: any bytes give a number, and the number
// prints in both real forms.
#include "shared/state/convert.h"

#include "fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const double v = zel::text_value(zel::fuzz::bytes(data, size));
  (void)zel::double_text(v);
  (void)zel::single_text(static_cast<float>(v));
  return 0;
}
