// The CSV reader of the import: any bytes give rows or an error with its
// line, and the rows it gives, written out again, read back the same.
#include <cstdlib>

#include "fuzz_host.h"
#include "outside/pack/csv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const zel::CsvText text = zel::read_csv(zel::fuzz::bytes(data, size));
  if (!text.error.empty() && text.error_line < 1) std::abort();
  std::string again;
  for (const zel::CsvRow& row : text.rows) {
    if (row.line < 1 || row.values.empty()) std::abort();
    again += zel::csv_row(row.values);
  }
  // A first value that begins with a byte-order mark loses it when read
  // again, as it should.
  if (!text.rows.empty() && text.rows[0].values[0].rfind("\xEF\xBB\xBF", 0) == 0) return 0;
  const zel::CsvText back = zel::read_csv(again);
  if (!back.error.empty() || back.rows.size() != text.rows.size()) std::abort();
  for (std::size_t i = 0; i < back.rows.size(); ++i)
    if (back.rows[i].values != text.rows[i].values) std::abort();
  return 0;
}
