/*
 * Reduces a raw key to one int, so menus compare function keys and letters alike. The waiting
 * reader translates every key; the polling one passes on a stop key only.
 */
#include "print/print_keys.h"

#include <string>

#include "shared/state/host.h"
#include "shared/screen/line_editor.h"

namespace zel {
namespace {

int code_of(Host& host, const Key& k) {
  if (k.extended) {
    // F1 has scan code 59, so 59 - 54 gives 5, and F4 gives 8.
    if (k.scan >= scan::F1 && k.scan <= scan::F1 + 3) return k.scan - 54;
    if (k.scan == scan::End) return print_key::kEnd;
    return 0;
  }
  // Tab is character 9 and would otherwise read as End.
  if (k.ch >= print_key::kF1 && k.ch <= print_key::kEnd) return 0;  // not to be taken for a function key
  const std::string t = prepare_for_storage(host.state(), std::string(1, static_cast<char>(k.ch)));
  return static_cast<unsigned char>(t[0]);
}

}  // namespace

int read_print_key(Host& host) { return code_of(host, host.keyboard().wait(host.screen())); }

std::optional<int> poll_print_key(Host& host) {
  if (const int stop = waiting_stop_key(host)) return stop;
  return std::nullopt;
}

}  // namespace zel
