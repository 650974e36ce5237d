#include "platform/printer.h"

#include <system_error>

namespace zel {

Printers::~Printers() { close(); }

void Printers::route(std::string device, PrinterRoute r) { routes_[std::move(device)] = std::move(r); }

FileError Printers::open(std::string_view device) {
  close();
  PrinterRoute r;
  if (auto it = routes_.find(device); it != routes_.end()) {
    r = it->second;
  } else {
    std::string base(device);
    while (!base.empty() && base.back() == ':') base.pop_back();
    if (!valid_file_name(base)) return FileError::bad_name;
    r.file = std::filesystem::path("print") / (base + ".prn");
  }
  if (!r.command.empty()) {
    out_ = ::popen(r.command.c_str(), "w");
    piped_ = true;
  } else {
    std::filesystem::path p = r.file.is_absolute() ? r.file : home_ / r.file;
    // A print file of the home is not written through a link out of it.
    if (!r.file.is_absolute() && !stays_within(p, home_)) return FileError::outside_home;
    std::error_code ec;
    std::filesystem::create_directories(p.parent_path(), ec);
    out_ = std::fopen(p.c_str(), "ab");
    piped_ = false;
  }
  return out_ ? FileError::none : FileError::device_error;
}

FileError Printers::write(std::string_view bytes) {
  if (!out_) return FileError::not_open;
  if (std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size()) return FileError::device_error;
  return FileError::none;
}

void Printers::close() {
  if (!out_) return;
  if (piped_) ::pclose(out_); else std::fclose(out_);
  out_ = nullptr;
}

}  // namespace zel
