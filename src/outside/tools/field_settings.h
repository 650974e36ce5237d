#pragma once
// The settings of the painted fields, one page per stored field: its edit
// mask (picked from a list: the letter classes, the numeric classes of the
// configuration by name, the dates), its length, whether it is indexed, and
// an optional value list or statement. Each statement is examined and
// compiled as ZELHUB examines it when the view is opened, with ZELHUB's
// numbered messages, and asked again until it is sound.

#include <string>
#include <vector>

#include "outside/tools/painted_view.h"

namespace zel {

class Host;
struct CommonState;

// One edit mask the designer offers.
struct MaskChoice {
  std::string text;  // as the list shows it
  char cls = 0;      // the class letter; 0 for no mask or a date
  int date_length = 0;  // 10 or 8 for a date, else 0
  const char* format = "";  // the date format of a date
};

// The masks offered with the configured numeric classes: the first takes
// decimals, the second whole numbers, the others print their letter before
// the number.
std::vector<MaskChoice> mask_choices(const CommonState& st);

// The choice a field's mask and statement show (1-based), 1 when none fits.
int mask_choice_of(const std::vector<MaskChoice>& choices, const PaintedField& field);

enum class SettingsEnd { done, repaint };

// Takes the settings of every stored field in turn, then examines the whole
// view again (statements, the layout check of ZELHUB, the designer's own
// checks); a field that fails is shown again. `done` leaves `fields` sound.
SettingsEnd set_up_fields(Host& host, std::vector<PaintedField>& fields, const std::string& name);

// Examines fields 1..n as ZELHUB does when it opens the view; returns the
// index of the first field that fails (with its message shown), or -1.
int examine_painted_view(Host& host, std::vector<PaintedField>& fields);

}  // namespace zel
