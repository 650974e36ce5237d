#pragma once
// Printer devices by name. Each configured device writes to a file of the
// home (appended) or to a command that reads the print on its input; the
// device "SCRN:" is the screen and is handled by the caller. A route may be
// marked plain text: the pitch control codes and carriage returns are then
// left out, form feeds and line feeds stay, and the 8-bit characters are
// written as UTF-8, so that the print reads right in any editor and goes
// through the system spooler. The print goes out page by page (at each form
// feed, and at the close): a full disk or a command that died is reported
// by the write that ends the page, or by the close, never lost silently.

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/drives.h"

namespace zel {

struct PrinterRoute {
  std::filesystem::path file;  // appended to, when no command is given
  std::string command;         // run with the print on its input
  bool plain = false;          // a plain-text destination
};

class Printers {
 public:
  explicit Printers(std::filesystem::path home) : home_(std::move(home)) {}
  ~Printers();
  Printers(const Printers&) = delete;
  Printers& operator=(const Printers&) = delete;

  // Routes a device to a file (relative to the home) or a command.
  void route(std::string device, PrinterRoute r);
  // The route a device prints by (an unrouted one prints to "print/<device>.prn").
  PrinterRoute route_of(std::string_view device) const;
  // Opens a device. A command that cannot be started (not found, not
  // executable) and a file that cannot be created give device_error; a
  // file of the home that is a link out of it is refused (outside_home).
  FileError open(std::string_view device);
  // Writes bytes; disk_full, device_error (the command has ended) or, from
  // a test printer, out_of_paper, in which case nothing was written.
  FileError write(std::string_view bytes);
  // Sends what is waiting.
  FileError flush();
  // Closes the device; a command that exits with an error, or a file whose
  // last bytes cannot be stored, gives device_error.
  FileError close();
  bool is_open() const { return out_ != nullptr; }
  bool plain() const { return plain_; }

  // For tests: the n-th write from now (1 = the next) reports that the
  // printer is out of paper, once.
  void paper_out_at(int n) { paper_out_in_ = n; }

 private:
  FileError start_command(const std::string& command);

  std::filesystem::path home_;
  std::map<std::string, PrinterRoute, std::less<>> routes_;
  std::FILE* out_ = nullptr;
  pid_t child_ = -1;
  bool plain_ = false;
  int paper_out_in_ = 0;
  std::string pending_;
  static constexpr std::size_t kPageBytes = 1 << 16;
};

// The bytes a plain-text destination receives for `bytes`: no pitch codes
// (14, 15, 18, 20, 29, 30, 31) and no carriage returns; 8-bit characters as
// UTF-8.
std::string plain_text_print(std::string_view bytes);

}  // namespace zel
