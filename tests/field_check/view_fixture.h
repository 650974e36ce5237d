#pragma once
// A host with an 80 x 25 screen geometry and a view whose fields the test
// lays out one by one. Numeric mask classes are "I" (integers) and "R".
// Lower-case letters translate to capitals.

#include <memory>
#include <string>

#include "platform/key_script.h"
#include "shared/state/host.h"
#include "temp_home.h"

namespace zel::testing {

inline std::string keys(int count) { return std::string(static_cast<std::size_t>(count), 'x'); }

class ViewFixture {
 public:
  explicit ViewFixture(const std::string& script = keys(40))
      : machine_(Drives(home_.path()), std::make_unique<KeyScript>(parse_key_script(script), nullptr)), host_(machine_) {
    CommonState& st = host_.state();
    st.max_fields = 10;
    st.msg_row = 22;
    st.title_row = 25;
    st.bottom_row = 24;
    st.win_col = 3;
    st.win_width = 76;
    st.scr_width = 80;
    st.frm_h = "-";
    st.frm_v = "|";
    st.frm_tl = st.frm_tr = st.frm_bl = st.frm_br = "+";
    st.numeric_classes = "IR";
    st.xlat_from = "abcdefghijklmnopqrstuvwxyz";
    st.xlat_to = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    st.num_tolerance = 1e-6;
    st.dimension_arrays();
  }

  Host& host() { return host_; }
  CommonState& st() { return host_.state(); }
  Screen& screen() { return host_.screen(); }

  // Adds the next field; the label length follows the label.
  int add(int row, int col, int len, const std::string& label, const std::string& mask = "",
          const std::string& stmt = "") {
    CommonState& s = st();
    const int f = ++s.field_count;
    s.field_attr(1, f) = static_cast<std::int16_t>(row);
    s.field_attr(2, f) = static_cast<std::int16_t>(col);
    s.field_attr(3, f) = static_cast<std::int16_t>(len);
    s.field_attr(4, f) = static_cast<std::int16_t>(label.size());
    s.field_attr(5, f) = static_cast<std::int16_t>(len > 0 ? 1 : 0);
    s.field_label(f) = label;
    s.field_mask(f) = mask;
    s.field_stmt(f) = stmt;
    return f;
  }

  // The characters of a row from column `col`, `n` wide.
  std::string text(int row, int col, int n) const {
    return machine_.screen.row_text(row).substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(n));
  }

 private:
  TempHome home_;
  Machine machine_;
  Host host_;
};

}  // namespace zel::testing
