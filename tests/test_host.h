#pragma once
// A host for unit tests: its own home in a temporary directory, a key
// script as the keyboard, and a common state with the 80 x 25 geometry and
// limits of the demo configuration.

#include <functional>
#include <memory>
#include <string>

#include "platform/key_script.h"
#include "shared/state/host.h"
#include "temp_home.h"

namespace zel {

class TestHost {
 public:
  explicit TestHost(const std::string& keys = "")
      : machine_(Drives(home_.path()), std::make_unique<KeyScript>(parse_key_script(keys), nullptr)),
        host_(machine_) {
    for (char d : {'A', 'B', 'C'}) home_.drive(d);
    CommonState& s = host_.state();
    s.msg_row = 22;
    s.title_row = 25;
    s.bottom_row = 24;
    s.win_col = 2;
    s.win_width = 78;
    s.scr_width = 80;
    s.cursor_stop = 7;
    s.max_input_code = 254;
    s.max_fields = 40;
    s.max_query_sets = 10;
    s.max_query_conditions = 20;
    s.max_breaks = 5;
    s.cfg_table_size = 16;
    s.num_tolerance = 1e-6;
    s.frm_h = "\xC4";
    s.frm_v = "\xB3";
    s.frm_tl = "\xDA";
    s.frm_tr = "\xBF";
    s.frm_bl = "\xC0";
    s.frm_br = "\xD9";
    s.xlat_from = "abcdefghijklmnopqrstuvwxyz";
    s.xlat_to = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    s.numeric_classes = "DI$";
    s.adm_path = "C:";
    s.pgm_path = "C:";
    s.dimension_arrays();
  }

  // Replaces the keys still to come; `snapshot` receives the screen at
  // every {SNAP} of the script.
  void keys(const std::string& script, std::function<void(const Screen&)> snapshot = nullptr) {
    machine_.keyboard = std::make_unique<KeyScript>(parse_key_script(script), std::move(snapshot));
  }

  Host& host() { return host_; }
  CommonState& state() { return host_.state(); }
  Screen& screen() { return machine_.screen; }
  const TempHome& home() const { return home_; }
  // Row r of the screen as bytes.
  std::string row(int r) const { return machine_.screen.row_text(r); }

 private:
  TempHome home_;
  Machine machine_;
  Host host_;
};

}  // namespace zel
