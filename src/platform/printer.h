#pragma once
// Printer devices by name. Each configured device writes to a file of the
// home (appended) or to a command that reads the print on its input; the
// device "SCRN:" is the screen and is handled by the caller.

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
};

class Printers {
 public:
  explicit Printers(std::filesystem::path home) : home_(std::move(home)) {}
  ~Printers();
  Printers(const Printers&) = delete;
  Printers& operator=(const Printers&) = delete;

  // Routes a device to a file (relative to the home) or a command.
  void route(std::string device, PrinterRoute r);
  // Opens a device; an unrouted one prints to "print/<device>.prn". A file
  // of the home that is a link out of it is refused (outside_home).
  FileError open(std::string_view device);
  FileError write(std::string_view bytes);
  void close();
  bool is_open() const { return out_ != nullptr; }

 private:
  std::filesystem::path home_;
  std::map<std::string, PrinterRoute, std::less<>> routes_;
  std::FILE* out_ = nullptr;
  bool piped_ = false;
};

}  // namespace zel
