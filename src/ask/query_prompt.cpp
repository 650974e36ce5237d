// The query prompt of ZELASK and the display of a rejected query.

#include <string>

#include "ask/query_prompt.h"
#include "shared/screen/help_viewer.h"
#include "shared/state/host.h"
#include "shared/screen/line_editor.h"
#include "shared/state/screen_frame.h"

namespace zel {

namespace {
constexpr const char* kQueryHelpTopic = "2.04";
}  // namespace

// The example is printed before the message although it stands a row lower, so that the cursor
// ends behind the message when pause runs. The example has 42 characters, so column win_col + 43
// leaves one blank after it.
void show_compile_error(Host& host, const CompileResult& result) {
  CommonState& st = host.state();
  Screen& scr = host.screen();
  clear_message_area(host);
  scr.set_colour(7, 0);
  scr.locate(st.msg_row + 2, st.win_col);
  scr.print(kQueryExample);
  scr.locate(st.msg_row + 1, st.win_col);
  scr.print(compile_message(st, result));
  // These two messages are long: the wait text goes after the example.
  if (result.message == query_error::kParentheses || result.message == query_error::kOperand)
    scr.locate(st.msg_row + 2, st.win_col + 43);
  pause(host);
}

int query_prompt(Host& host, const QueryPromptHooks& hooks) {
  CommonState& st = host.state();
  Screen& scr = host.screen();
  const Text before = st.query;
  bool rejected = false;  // `query` holds a text that did not compile
  int key = 0;
  for (;;) {
    clear_message_area(host);
    scr.set_colour(15, 0);
    scr.locate(st.msg_row, st.win_col);
    scr.print("ENTER QUERY=>");
    const int first = scr.col();
    std::string buffer(kQueryWidth, '_');
    // The stored query replaces underscores one for one, so the buffer keeps its 65 characters; a
    // longer query is cut to that width.
    buffer.replace(0, std::min<std::size_t>(st.query.size(), kQueryWidth), st.query, 0, kQueryWidth);
    scr.print(buffer);
    scr.locate(st.msg_row, first);
    key = line_edit(host, buffer, first, first + kQueryWidth - 1);
    scr.set_colour(7, 0);

    if (key == key_code::kF1) {
      st.query.clear();
      // The emptied query now counts as the user's wish: F2 or F3 after this leaves it empty
      // instead of bringing back `before`.
      rejected = false;
      continue;
    }
    if (key == key_code::kF2 || key == key_code::kF3) {
      if (rejected) st.query = before;
      break;
    }
    if (key == key_code::kHelp && st.help_available > 0) {
      show_help(host, kQueryHelpTopic);
      if (hooks.redraw_screen) hooks.redraw_screen();
      continue;
    }
    // The first underscore ends the query: "#2=ABC" followed by 59 of them gives those six
    // characters. A text that fills the field has none, so find returns npos and all 65 are taken.
    st.query = buffer.substr(0, buffer.find('_'));
    if (st.query.empty()) break;
    CompileResult r = compile_query(st);
    if (r.ok()) break;
    rejected = true;
    show_compile_error(host, r);
  }
  // Leaving with the starting query, restored or retyped, keeps sort_done; a different text clears
  // it.
  if (st.query != before) st.sort_done = 0;
  if (hooks.draw_status_line) hooks.draw_status_line();
  return key;
}

}  // namespace zel
