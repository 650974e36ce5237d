#pragma once
// The form painter of ZELTOOLS: a printed form for a view, painted as a
// screen is. The user names the view and the form, paints the labels and
// marks each value with "_" (starting from the view's own screen), names
// the rows of the detail lines (rows above are the header of every page,
// rows below the trailer with the totals), places the trailer on the page
// and chooses the end of the form, then sets each item's field, width and
// print style. The form is checked as the output choices read it before
// it is written as NAME.FRM and registered in "FORM.ADM".

namespace zel {

class Host;

void paint_form(Host& host);

}  // namespace zel
