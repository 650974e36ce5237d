#pragma once
// The configuration of zel: zel.cfg in the home. One setting per line,
// "name = value", where every configured entry of the common state is set
// by its own name ("msg_row = 22", "frm_h = ─", "printer_dev(1) = LPT1:",
// "help_layout(1,2) = 5"); texts may be quoted to keep their blanks and are
// written in UTF-8 (mapped into the 8-bit character set). Two settings are
// not entries: "drive(B) = /some/dir" maps a drive letter to a directory
// (default: home/<letter>), and "printer(LPT1:) = print/lpt1.prn" or
// "printer(LPT2:) = | lp -d office" routes a printer device to a file of
// the home or to a command; "plain" before either marks a plain-text
// destination ("printer(LPT1:) = plain print/lpt1.txt"). "sync = full |
// normal | off" says how often the files of a view are forced to the disk
// (default normal).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "outside/config_text.h"
#include "platform/file_slots.h"
#include "platform/printer.h"
#include "shared/state/common_state.h"

namespace zel {

struct DriveSetting {
  char letter = 0;
  std::string dir;  // as written: absolute, or relative to the home
};

struct PrinterSetting {
  std::string device;
  PrinterRoute route;
};

// What zel.cfg says beyond the common state.
struct Configuration {
  std::vector<DriveSetting> drives;
  std::vector<PrinterSetting> printers;
  SyncLevel sync = SyncLevel::normal;
};

// Reads the text of zel.cfg: sets every configured scalar (each one must be
// set, once), sizes the arrays from the limits (dimension_arrays), then sets
// the configured array elements. A damaged file throws ConfigError naming
// `file_name` and the line.
Configuration read_configuration(std::string_view text, std::string_view file_name, CommonState& state);

}  // namespace zel
