/*
 * Turns single key presses into key codes and translates text for storage through the paired
 * strings xlat_from and xlat_to.
 */
#include "shared/line_editor.h"

#include "shared/host.h"

namespace zel {

// Provisional: the full editor replaces this.
int line_edit(Host& host, std::string& buffer, int first, int last, EditOptions) {
  (void)first;
  (void)last;
  (void)buffer;
  Key k = host.keyboard().wait(host.screen());
  return k.extended ? 2 : key_code::kEnter;
}

KeyAnswer get_key(Host& host) {
  Key k = host.keyboard().wait(host.screen());
  // F1 has scan code 59 and so gives 5, F2 gives 6; a plain key gives 1.
  return KeyAnswer{k.ch, k.extended ? k.scan - 54 : 1};
}

std::string prepare_for_storage(const CommonState& state, std::string_view value) {
  std::string out(value);
  for (char& c : out) {
    // A character without a partner at the same position in xlat_to is kept unchanged.
    auto at = state.xlat_from.find(c);
    if (at != std::string::npos && at < state.xlat_to.size()) c = state.xlat_to[at];
  }
  return out;
}

}  // namespace zel
