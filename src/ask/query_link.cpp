#include "ask/query_link.h"

#include "shared/line_editor.h"

namespace zel {

// The query compiler is not part of this program yet: the prompt keeps the
// query as it is and no key range is derived.
int ask_query(Host&, const std::function<void()>&, const std::function<void()>& status_line) {
  if (status_line) status_line();
  return key_code::kF1;
}

void ask_key_range(CommonState&) {}

}  // namespace zel
