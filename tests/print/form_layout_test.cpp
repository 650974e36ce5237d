// Where a form's sections end and how it ends, worked out from its items.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/form_layout.h"
#include "test_host.h"

namespace zel {
namespace {

struct Item {
  int row, col, width, section;
  std::string label;
};

// Stores the items in the shared state as a loaded form would stand there, numbered from 1, and
// runs form_layout on it. The first index of form_col picks the property, the second the item.
FormLayout layout_of(TestHost& t, const std::vector<Item>& items) {
  CommonState& st = t.state();
  st.scr_width = 80;
  int i = 0;
  for (const Item& it : items) {
    ++i;
    st.form_col(1, i) = static_cast<std::int16_t>(it.row);
    st.form_col(2, i) = static_cast<std::int16_t>(it.col);
    st.form_col(3, i) = static_cast<std::int16_t>(it.width);
    st.form_col(5, i) = 0;
    st.form_col(7, i) = static_cast<std::int16_t>(it.section);
    st.form_label(i) = it.label;
  }
  // Set after the loop, when i is the number of the last item stored.
  st.form_field_count = static_cast<std::int16_t>(i);
  return form_layout(st);
}

TEST(FormLayout, SectionEndsKeywordItemsAndTheFormEnd) {
  // h, d and t are the numbers of the last item in header, detail and trailer, not rows; 0 means
  // the section is absent. In the first case items 1 and 2 form the header, item 3 the detail and
  // items 4 and 5 the trailer, hence 2, 3, 5. An item of section 0 stays in the section before it.
  const struct {
    const char* name;
    std::vector<Item> items;
    int h, d, t, output_width;
    FormEnd end;
  } cases[] = {
      {"labels above the detail join the header; the trailer runs to the end item",
       {{1, 1, 0, 1, "TITLE "}, {3, 1, 0, 3, "COLUMNS "}, {4, 1, 5, 2, "X"}, {6, 1, 5, 3, "SUM "}, {8, 1, 0, 3, "BOTTOM MARGIN:"}},
       2, 3, 5, 80, FormEnd::page},
      {"without a trailer the detail runs to the last item",
       {{1, 1, 0, 1, "T "}, {3, 1, 5, 2, "X"}, {3, 9, 5, 0, "Y"}},
       1, 3, 0, 80, FormEnd::none},
      {"a free tally on the detail row becomes the detail tally",
       {{1, 1, 0, 1, "T "}, {3, 1, 5, 2, "X"}, {3, 9, 4, 0, "TALLY:"}},
       1, 3, 0, 80, FormEnd::none},
      {"header items only: the header runs to the end",
       {{1, 1, 5, 1, "A"}, {2, 1, 5, 0, "B"}},
       2, 0, 0, 80, FormEnd::none},
      {"continuous stationery wider than the screen: 132 columns",
       {{1, 1, 5, 1, "A"}, {2, 1, 5, 2, "B"}, {4, 120, 0, 3, "FORM END:"}},
       1, 2, 3, 132, FormEnd::continuous},
      {"and twice the screen beyond 132",
       {{1, 1, 5, 1, "A"}, {2, 1, 5, 2, "B"}, {4, 140, 0, 3, "FORM END:"}},
       1, 2, 3, 160, FormEnd::continuous},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh host for each case, so that no items of a longer form before it remain in the state.
    TestHost t;
    const FormLayout f = layout_of(t, c.items);
    EXPECT_EQ(f.header, c.h);
    EXPECT_EQ(f.detail, c.d);
    EXPECT_EQ(f.trailer, c.t);
    EXPECT_EQ(f.output_width, c.output_width);
    EXPECT_EQ(f.end, c.end);
  }
  TestHost t;
  // Keyword items are known by their labels. The two TALLY: items have the same label and are told
  // apart by section: item 4 belongs to the detail, item 5 to the trailer.
  const FormLayout f = layout_of(t, {{1, 1, 0, 1, "MM/DD/YYYY"}, {1, 20, 3, 1, "PAGE:"}, {3, 1, 5, 2, "X"},
                                     {3, 9, 4, 2, "TALLY:"}, {5, 1, 5, 3, "TALLY:"}});
  EXPECT_EQ(f.date_item, 1);
  EXPECT_EQ(f.page_item, 2);
  EXPECT_EQ(f.detail_tally, 4);
  EXPECT_EQ(f.trailer_tally, 5);
}

}  // namespace
}  // namespace zel
