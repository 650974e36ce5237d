// The compute statement compiler: any statement in any field of the small
// compute view compiles or is refused with a message from 11 to 17. The
// first byte chooses the field, the rest is the statement.
#include "shared/eval/compute_compiler.h"

#include "compute/compute_fixture.h"
#include "fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const zel::CommonState view = [] {
    zel::CommonState s;
    zel::fill_compute_view(s);
    return s;
  }();
  zel::CommonState st = view;
  const int f = data[0] % 8 + 1;
  const zel::ComputeError e = zel::compile_as(st, std::string(zel::fuzz::bytes(data + 1, size - 1)), f, 1);
  if (e.number != 0) {
    if (e.number < 11 || e.number > 17) __builtin_trap();
    (void)zel::compute_message(st, f, e);
  }
  return 0;
}
