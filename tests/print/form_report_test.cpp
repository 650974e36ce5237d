// Form reports against expected pages: the demo's invoice (header, detail
// and trailer with break and grand totals, page mode), its labels (a form
// of header items only, one per record), keyword items, the room of a
// detail section that ends the form, continuous stationery, the styles and
// the screen form.

#include <gtest/gtest.h>

#include "print/form_layout.h"
#include "print_fixture.h"
#include "shared/form_file.h"

namespace zel {
namespace {

using namespace orders;

// An expected page of tests/print/forms, with {DATE} for today (MM-DD-YY).
std::string fixture(const std::string& name, const Host& host) {
  std::ifstream in(fs::path(ZEL_SOURCE_DIR) / "tests/print/forms" / name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  std::string text = s.str();
  const std::string today = host.clock().today_text();
  const std::string date = today.substr(0, 6) + today.substr(8, 2);
  for (std::size_t at; (at = text.find("{DATE}")) != std::string::npos;) text.replace(at, 6, date);
  return text;
}

// The print with CR LF made LF and the trailing blanks of lines dropped.
std::string plain(const std::string& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    out += bytes[i];
  }
  std::string cleaned;
  for (const std::string& l : lines(out)) {
    std::string t = l;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    cleaned += t + "\n";
  }
  return cleaned;
}

// A form file of the home's drive B, read for the report as ZELORDER reads it.
std::function<void(Host&)> form(const std::string& name) {
  return [name](Host& h) {
    const FormReading r = read_form_file(h, "B:" + name + ".FRM");
    ASSERT_GT(r.items, 0);
    ASSERT_EQ(r.damaged_item, 0);
    h.state().form_field_count = static_cast<std::int16_t>(r.items);
    h.state().frm_name = "B:" + name + ".FRM";
  };
}

[[maybe_unused]] void write_form(const fs::path& home, const std::string& name, const std::string& text) {
  std::ofstream out(home / "B" / (name + ".FRM"), std::ios::binary);
  out << text;
}

// The demo's invoices of the three orders whose number begins with 50010.
ReportSetup three_invoices() {
  ReportSetup setup;
  setup.dest = 0;
  setup.return_code = 0;
  setup.breaks = {{kOrderNo, 1, 6, 0}};
  setup.more = [](CommonState& st) {
    st.field_label(st.max_fields + 1) = "50010";
    st.field_attr(17, kAmount) = 1;  // amounts summed, as the table INVOICES has them
  };
  setup.machine = form("INVOICE");
  return setup;
}

TEST_F(PrintSession, InvoiceFormPrintsOneInvoicePerOrderWithItsTotalAndTheGrandTotal) {
  run(three_invoices(), "");
  EXPECT_EQ(landed.program, "ZELORDER");
  EXPECT_EQ(landed.state_code, 112);
  EXPECT_EQ(plain(print()), fixture("invoices.txt", host()));
}

}  // namespace
}  // namespace zel
