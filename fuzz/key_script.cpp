// The key script parser: any text either parses into keys that can all be
// typed, or is refused with ScriptError.
#include "platform/key_script.h"

#include "fuzz_host.h"
#include "platform/screen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<zel::ScriptItem> items;
  try {
    items = zel::parse_key_script(zel::fuzz::bytes(data, size));
  } catch (const zel::ScriptError&) {
    return 0;
  }
  zel::Screen screen;
  zel::KeyScript keys(std::move(items), [](const zel::Screen& s) { (void)s.as_text(); });
  try {
    for (;;) (void)keys.wait(screen);
  } catch (const zel::KeysExhausted&) {
  }
  return 0;
}
