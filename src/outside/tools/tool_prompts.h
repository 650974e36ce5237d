#pragma once
// The prompts of ZELTOOLS's dialogs: a question in the message area with
// its input area, answered with the line editor (or the one-key answer);
// F4 shows the prompt's help page and the note-pad key the note pad, and
// the question is asked again over the caller's screen, drawn afresh.

#include <functional>
#include <string>
#include <string_view>

namespace zel {

class Host;

using Redraw = std::function<void(Host&)>;

struct ToolAnswer {
  int key = 0;       // how input ended (key_code); F1 to F3 cancel
  std::string text;  // the answer up to its last character that is neither blank nor "_"
  bool cancelled() const;
};

// "prompt" at msg_row from win_col + 1, the input area of `width` after it
// (or, when it does not fit, on the row below) prefilled with `initial`.
ToolAnswer ask_text(Host& host, std::string_view prompt, int width, std::string_view initial,
                    std::string_view topic, const Redraw& redraw);

// A one-key answer "Y" or "N" (Enter takes `preset`); anything else asks
// again. Returns 'Y', 'N' or 0 when cancelled with F1 to F3.
char ask_yes_no(Host& host, std::string_view prompt, char preset, std::string_view topic, const Redraw& redraw);

// The drive of a view: data_drive when it is set, otherwise asked ("207-"
// for a letter outside A to last_drive). 0 when cancelled.
char ask_view_drive(Host& host, std::string_view topic, const Redraw& redraw);

// Shows help for `topic` when help is available, then redraws.
void tool_help(Host& host, std::string_view topic, const Redraw& redraw);

}  // namespace zel
