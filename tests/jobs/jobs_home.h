#pragma once
// A copy of the demo home to which a test adds report procedures: the
// procedure file and its "PC" record in SCREEN.ADM, and the printed output
// read back from print/.

#include <filesystem>
#include <fstream>
#include <string>

#include "pack/zel_job.h"
#include "shared/views/adm_record.h"
#include "shared/state/convert.h"

namespace zel {

class JobsHome : public DemoHome {
 public:
  // B:NAME.PRC with `lines` (CR LF ends are added) and its "PC" record for
  // the access name.
  void add_procedure(const std::string& name, const std::string& lines, const std::string& access = "DEMO") const {
    std::string text;
    for (std::size_t at = 0; at < lines.size();) {
      std::size_t end = lines.find('\n', at);
      if (end == std::string::npos) end = lines.size();
      text += lines.substr(at, end - at) + "\r\n";
      at = end + 1;
    }
    std::ofstream(home() / "B" / (name + ".PRC"), std::ios::binary) << text;
    add_record({"B:" + name, "B:" + name, access, "PC", "", int16_bytes(0), "PROCEDURE " + name});
  }

  // Appends a record to SCREEN.ADM (the demo's has no end mark).
  void add_record(const AdmRecord& r) const {
    std::ofstream(home() / "C" / "SCREEN.ADM", std::ios::binary | std::ios::app) << untie_adm_record(r);
  }

  std::string printed(const std::string& file = "lpt1.txt") const { return read_all(home() / "print" / file); }
};

inline int count_of(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

inline bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace zel
