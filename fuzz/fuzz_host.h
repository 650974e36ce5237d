#pragma once
// What the fuzz targets share: one home for the whole run, into which each
// input writes its files afresh, and a headless host over it with an empty
// key script, so that a message that waits for a key ends the input (the
// target catches KeysExhausted). The common state has the 80 x 25 geometry
// and the limits of the demo configuration.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/key_script.h"
#include "platform/screen.h"
#include "shared/state/host.h"
#include "temp_home.h"

namespace zel::fuzz {

// The bytes of a fuzz input.
inline std::string_view bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The home of the run, with drives A, B and C; removed at exit.
inline const TempHome& run_home() {
  static const TempHome home;
  static const bool drives = [] {
    for (char d : {'A', 'B', 'C'}) home.drive(d);
    return true;
  }();
  (void)drives;
  return home;
}

// Writes `content` as file `name` of drive `drive` in the run's home.
inline void put_file(char drive, const std::string& name, std::string_view content) {
  std::ofstream out(run_home().path() / std::string(1, drive) / name, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

// The settings of the demo configuration the readers depend on.
inline void demo_settings(CommonState& s) {
  s.msg_row = 22;
  s.title_row = 25;
  s.bottom_row = 24;
  s.win_col = 2;
  s.win_width = 78;
  s.scr_width = 80;
  s.cursor_stop = 7;
  s.max_input_code = 254;
  s.max_fields = 99;
  s.max_records = 32000;
  s.block_words = 256;
  s.cfg_group_capacity = 40;
  s.max_query_sets = 10;
  s.max_query_conditions = 20;
  s.max_breaks = 5;
  s.cfg_table_size = 16;
  s.max_compute_fields = 10;
  s.max_compute_ops = 20;
  s.max_compute_sets = 5;
  s.compute_ops = "+-*/^><";
  s.lookup_space = 2000;
  s.num_tolerance = 1e-4;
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
  s.data_drive = " ";
  s.dimension_arrays();
}

// The machine and host of the run, made ready for the next input: no file
// open, no key to come, a blank screen. The common state starts as
// demo_settings leaves it; copying all of it afresh for every input would
// take most of the run, so each target sets (or clears) every entry its
// reader reads, and nothing of one input reaches the next.
class FuzzHost {
 public:
  static FuzzHost& fresh() {
    static FuzzHost fx;
    fx.machine_.files.close_all();
    fx.machine_.keyboard = std::make_unique<KeyScript>(std::vector<ScriptItem>{}, nullptr);
    fx.machine_.screen = Screen();
    return fx;
  }

  Host& host() { return host_; }
  CommonState& state() { return host_.state(); }

 private:
  FuzzHost()
      : machine_(Drives(run_home().path()), std::make_unique<KeyScript>(std::vector<ScriptItem>{}, nullptr)),
        host_(machine_) {
    demo_settings(host_.state());
  }

  Machine machine_;
  Host host_;
};

}  // namespace zel::fuzz
