#pragma once
// Reading a form for output, as ZELASK's and ZELORDER's form choices do:
// the form file read into the form item table, what cannot be read
// reported, and the question when some items fit no field of the view.

#include <string>

namespace zel {

class Host;

enum class FormOutcome {
  kAccepted,  // form_field_count items, frm_name = the form
  kAgain,     // nothing read (form_field_count -1): ask for the name again
  kRefused,   // the user did not want the form (form_field_count -1)
};

// Reads `form_try` (drive, ":", name, ".FRM"). Unless `silent`: "31-FORM
// ... IS NOT FOUND" for a missing or empty form, "77-FORM ... IS DAMAGED AT
// ITEM n" for an item that is not sound, "78-FORM ... HAS MORE THAN n
// ITEMS" for one too long for the table; for each item that prints but has
// neither a field nor a special label "32-FIELD ( i )-label OF FORM CANNOT
// BE USED", then "DO YOU WANT TO USE THIS FORM ? (Y/N) =>" (help 1.07.4).
// Silent (report procedures): no message and no question.
FormOutcome read_form(Host& host, const std::string& form_try, bool silent);

}  // namespace zel
