// The header of a selection table (declared in selection_header.h).

#include "shared/forms/selection_header.h"

#include "shared/state/convert.h"
#include "shared/state/host.h"
#include "shared/views/screen_file.h"

namespace zel {
namespace {

// The slot the header is read on, once; no program holds it open.
constexpr int kHeaderSlot = 23;
constexpr int kSelectionReclen = 170;

}  // namespace

SelectionHeader read_selection_header(Host& host, const std::string& file) {
  FileSlots& files = host.files();
  SelectionHeader h;
  if (files.open_random(kHeaderSlot, name_in_data_dir(host.state(), file), kSelectionReclen, false) != FileError::none)
    return h;
  const bool read = files.get(kHeaderSlot, 1) == FileError::none;
  const std::string rec = read ? files.buffer(kHeaderSlot) : std::string();
  files.close(kHeaderSlot);
  // query_values 254 query 255 scr_name 255 frm_name 253, from byte 11.
  const std::size_t first = rec.find('\xFF', 10);
  const std::size_t second = first == std::string::npos ? first : rec.find('\xFF', first + 1);
  if (second == std::string::npos || second == first + 1) return h;
  const std::size_t end = rec.find('\xFD', second + 1);
  if (end == std::string::npos) return h;
  h.sound = true;
  h.screen = rec.substr(first + 1, second - first - 1);
  h.fields = bytes_int16(std::string_view(rec).substr(8, 2)) - 1000;
  h.form = rec.substr(second + 1, end - second - 1);
  return h;
}

}  // namespace zel
