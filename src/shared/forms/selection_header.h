#pragma once
// The header of a selection table (record 1 of a ".SEL" file) as the
// programs around the system read it without loading the table: the
// screen it was saved for, the number of fields it was saved with, and
// the form it names.

#include <string>

namespace zel {

class Host;

struct SelectionHeader {
  bool sound = false;  // the file was read and its header holds the names
  std::string screen;  // the scr_name it was saved with ("B:ORDERS.SCR")
  int fields = 0;      // field_count when it was saved
  std::string form;    // the frm_name it names ("B:INVOICE.FRM"), drive as stored
};

// Reads the header of `file` (drive, ":", name, ".SEL"; data_dir is put
// after the drive) without creating the file.
SelectionHeader read_selection_header(Host& host, const std::string& file);

}  // namespace zel
