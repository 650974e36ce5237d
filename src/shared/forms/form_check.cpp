/*
 * Loads a form into the form item table and decides whether the caller may use it. A failed read
 * can already have overwritten part of the table, so form_field_count tells whether its contents
 * count: -1 after a failure or a refusal, otherwise the number of items. Items that cannot be used
 * lead to a question only when the call is not silent.
 */
#include "shared/forms/form_check.h"

#include <vector>

#include "shared/state/convert.h"
#include "shared/forms/form_file.h"
#include "shared/screen/help_viewer.h"
#include "shared/state/host.h"
#include "shared/screen/line_editor.h"
#include "shared/state/screen_frame.h"

namespace zel {
namespace {
constexpr const char* kQuestionTopic = "1.07.4";
}  // namespace

FormOutcome read_form(Host& host, const std::string& form_try, bool silent) {
  CommonState& st = host.state();
  Screen& scr = host.screen();
  const FormReading r = read_form_file(host, form_try);
  if (r.items == 0 || r.damaged_item > 0 || r.too_many) {
    st.form_field_count = -1;
    if (!silent) {
      // Damage at item 1 also leaves items at 0, so the damage test must come before the message
      // for a form not found.
      if (r.too_many)
        show_message(host, "78-FORM " + form_try + " HAS MORE THAN" + int_print(form_table_size(st)) + "ITEMS");
      else if (r.damaged_item > 0)
        show_message(host, "77-FORM " + form_try + " IS DAMAGED AT ITEM" + int_print(r.damaged_item));
      else
        show_message(host, "31-FORM " + form_try + " IS NOT FOUND");
    }
    return FormOutcome::kAgain;
  }
  // Must be set before doubtful_form_items, which looks at the items only up to this count.
  st.form_field_count = static_cast<std::int16_t>(r.items);
  st.frm_name = form_try;
  if (silent) return FormOutcome::kAccepted;
  const std::vector<int> doubtful = doubtful_form_items(st);
  for (int i : doubtful)
    show_message(host, "32-FIELD (" + int_print(i) + ")-" + st.form_label(i) + " OF FORM CANNOT BE USED");
  if (doubtful.empty()) return FormOutcome::kAccepted;
  const Colour prompt = prompt_colour(st);
  for (;;) {
    clear_message_area(host);
    scr.set_colour(prompt.fg, prompt.bg);
    scr.print("DO YOU WANT TO USE THIS FORM ? (Y/N) =>");
    const KeyAnswer a = get_key(host);
    scr.set_colour(7, 0);
    if (a.key_code == 8 && st.help_available > 0) {
      show_help(host, kQuestionTopic);
      continue;
    }
    if (a.ch == 'N') {
      // Only the count is taken back; frm_name keeps the name of the refused form.
      st.form_field_count = -1;
      return FormOutcome::kRefused;
    }
    if (a.ch == 'Y') return FormOutcome::kAccepted;
  }
}

}  // namespace zel
