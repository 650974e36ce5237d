// Form reports against expected pages: the demo's invoice (header, detail
// and trailer with break and grand totals, page mode), its labels (a form
// of header items only, one per record), keyword items, the room of a
// detail section that ends the form, continuous stationery, the styles and
// the screen form.

#include <gtest/gtest.h>

#include "print/form_layout.h"
#include "print_fixture.h"
#include "shared/forms/form_file.h"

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
  ReportSetup setup = three_invoices();
  auto more = setup.more;
  setup.more = [more](CommonState& st) {
    more(st);
    st.browse_pos = 30;  // where data entry's browsing left the position counter
  };
  run(setup, "");
  EXPECT_EQ(landed.program, "ZELORDER");
  EXPECT_EQ(landed.state_code, 112);
  EXPECT_EQ(plain(print()), fixture("invoices.txt", host()));
}

}  // namespace
}  // namespace zel

namespace zel {
namespace {

using namespace orders;

// One form item as a form file writes it.
std::string item(int row, int col, int width, int field, int style, int section, const std::string& label,
                 const std::string& field_label = "") {
  return std::to_string(row) + "," + std::to_string(col) + "," + std::to_string(width) + "," + std::to_string(field) + "," +
         std::to_string(style) + "," + std::to_string(section) + ",0,0,0,0,0,0,0,0,0,0,\"" + label + "\"\r\n\"" +
         field_label + "\",\"\",\"\"\r\n";
}

ReportSetup form_of(const std::string& name, const std::string& start_key) {
  ReportSetup setup;
  setup.dest = 0;
  setup.return_code = 0;
  setup.more = [start_key](CommonState& st) { st.field_label(st.max_fields + 1) = start_key; };
  setup.machine = form(name);
  return setup;
}

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A form of header items only prints one form per record, a line end
// between them; an empty value blanks its label's last character.
TEST_F(PrintSession, AFormOfHeaderItemsPrintsOneFormPerRecord) {
  write_form(home(), "CARD", item(2, 3, 6, kOrderNo, 1, 1, "NO. ") + item(3, 3, 20, kItem, 1, 1, "") +
                                 item(3, 30, 5, kQuantity, 1, 1, "QTY ") + item(4, 3, 0, 0, 1, 1, "THANK YOU. "));
  run(form_of("CARD", "50010"), "");
  EXPECT_EQ(plain(print()), fixture("cards.txt", host()));
  EXPECT_EQ(landed.program, "ZELORDER");
  // Two copies: the whole run twice.
  started_again();
  fs::remove(home() / "print" / "lpt1.txt");
  ReportSetup two = form_of("CARD", "50010");
  two.copies = 2;
  run(two, "");
  EXPECT_EQ(plain(print()), fixture("cards.txt", host()) + fixture("cards.txt", host()));
}

// Continuous stationery: the detail fills the form down to its trailer,
// then the paper is fed past the trailer rows to the next form; the
// trailer total and the tally come at the end.
TEST_F(PrintSession, ContinuousStationeryFeedsPastTheTrailerToTheNextForm) {
  write_form(home(), "ROLL",
             item(1, 1, 0, 0, 1, 1, "ROLL ") + item(1, 20, 3, 0, 1, 1, "PAGE:") + item(2, 1, 6, kOrderNo, 1, 2, "") +
                 item(2, 10, 10, kAmount, 1, 2, "") + item(5, 1, 10, kAmount, 1, 3, "SUM ") + item(5, 20, 4, 0, 1, 3, "TALLY:") +
                 item(7, 1, 0, 0, 1, 3, "FORM END:"));
  ReportSetup setup = form_of("ROLL", "50011");
  auto key = setup.more;
  setup.more = [key](CommonState& st) {
    key(st);
    st.field_attr(17, kAmount) = 1;
  };
  run(setup, "");
  EXPECT_EQ(plain(print()), fixture("roll.txt", host()));
  EXPECT_EQ(count(print(), "\f"), 0);
}

// A detail section that ends the form is limited by the page length: a
// page holds the records whose rows end on it, and a record that cannot
// fit an empty page ends the report with message 80.
TEST_F(PrintSession, ADetailThatEndsTheFormIsLimitedByThePageLength) {
  write_form(home(), "LIST", item(1, 1, 0, 0, 1, 1, "LIST ") + item(1, 10, 3, 0, 1, 1, "PAGE:") +
                                 item(3, 1, 6, kOrderNo, 1, 2, "") + item(4, 1, 20, kItem, 1, 2, ""));
  ReportSetup setup = form_of("LIST", "5001");
  auto key = setup.more;
  setup.more = [key](CommonState& st) {
    key(st);
    st.print_page_lines = 9;
  };
  run(setup, "");
  // Rows 3-4, 5-6, 7-8 on a page of 9 lines: three records a page, 33 records.
  const std::string out = plain(print());
  EXPECT_EQ(count(out, "\f"), 10);
  EXPECT_EQ(count(out, "LIST"), 11);
  for (std::size_t at = 0, next; at < out.size(); at = next + 1) {
    next = out.find('\f', at);
    if (next == std::string::npos) next = out.size();
    EXPECT_LE(count(out.substr(at, next - at), "\n"), 9);
  }
  EXPECT_TRUE(has(out, "PAGE: 11"));

  started_again();
  fs::remove(home() / "print" / "lpt1.txt");
  write_form(home(), "TALL", item(1, 1, 0, 0, 1, 1, "TALL ") + item(12, 1, 6, kOrderNo, 1, 2, ""));
  ReportSetup tall = form_of("TALL", "5001");
  auto key2 = tall.more;
  tall.more = [key2](CommonState& st) {
    key2(st);
    st.print_page_lines = 9;
  };
  run(tall, "{SNAP} ");
  ASSERT_FALSE(snaps.empty());
  EXPECT_TRUE(has(snaps[0].as_text(), "80-A RECORD OF FORM B:TALL.FRM DOES NOT FIT ITS PAGE"));
  EXPECT_FALSE(has(print(), "5001"));
}

// Break trailers: the finished group's values and totals; the grand total
// after them with " GRAND TOTAL:" in front and asterisks for the values.
TEST_F(PrintSession, BreakTrailersAndTheGrandTotalWithAsterisks) {
  write_form(home(), "GROUPS", item(1, 1, 0, 0, 1, 1, "ORDERS ") + item(2, 1, 6, kOrderNo, 1, 2, "") +
                                   item(2, 10, 10, kAmount, 1, 2, "") + item(4, 20, 1, kStatus, 1, 3, "STATUS ") +
                                   item(4, 30, 10, kAmount, 1, 3, "SUM "));
  ReportSetup setup = form_of("GROUPS", "50011");
  setup.breaks = {{kStatus, 1, 1, 0}};
  auto key = setup.more;
  setup.more = [key](CommonState& st) {
    key(st);
    st.field_attr(17, kAmount) = 1;
  };
  run(setup, "");
  EXPECT_EQ(plain(print()), fixture("groups.txt", host()));
}

// Print styles on the printer (LPT2: of the demo is not plain text): compressed items between their codes with
// the pending code at the next line start (OKI), expanded items with 14
// and 20 on other printers; large letters from the glyph file.
TEST_F(PrintSession, StylesSendTheirCodesAndLargeLettersTheirGlyphs) {
  write_form(home(), "STYLE", item(1, 5, 6, kOrderNo, 3, 1, "A ") + item(2, 5, 0, 0, 2, 1, "WIDE ") +
                                  item(3, 1, 0, 0, 1, 1, "END "));
  for (const char* model : {"OKI", "EPSON"}) {
    SCOPED_TRACE(model);
    started_again();
    fs::remove(home() / "print" / "lpt2.prn");
    ReportSetup setup = form_of("STYLE", "500101");
    auto key = setup.more;
    const std::string m = model;
    setup.more = [key, m](CommonState& st) {
      key(st);
      st.printer_model = m;
      st.printer_no = 2;  // LPT2: gets the codes
    };
    run(setup, "");
    const std::string out = file("print/lpt2.prn");
    if (m == "OKI") {
      EXPECT_TRUE(has(out, std::string("\x1d    \x1e\x1d" "A 500101")));
      EXPECT_TRUE(has(out, std::string("\r\n\x1e")));  // the pending code at the next line start
      EXPECT_TRUE(has(out, std::string("\x1f" "WIDE")));
    } else {
      EXPECT_TRUE(has(out, std::string("\x0f    \x12\x0f" "A 500101")));
      EXPECT_TRUE(has(out, std::string("\x0e" "WIDE \x14")));
    }
  }
  // Large letters: the glyph rows of the item's letters side by side; the
  // form goes on below them.
  started_again();
  fs::remove(home() / "print" / "lpt2.prn");
  write_form(home(), "BIG", item(1, 1, 0, 0, 4, 1, "AB0 ") + item(9, 1, 0, 0, 1, 1, "SMALL "));
  run(form_of("BIG", "500101"), "");
  const std::string out = file("print/lpt2.prn");
  const int h = state().glyph_height;
  EXPECT_GE(count(out, "\n"), h);
  EXPECT_TRUE(has(out, "SMALL"));
}

// The screen form: the labels shown and kept for the viewer, which takes
// over when the screen is full and at the end.
TEST_F(PrintSession, TheScreenFormShowsTheFormsAndHandsThePagesToTheViewer) {
  write_form(home(), "CARD", item(2, 3, 6, kOrderNo, 1, 1, "NO. ") + item(3, 3, 20, kItem, 1, 1, ""));
  ReportSetup setup = form_of("CARD", "5001");
  setup.dest = -2;
  run(setup, "{SNAP}{ENTER}{SNAP}{F1}");
  ASSERT_GE(snaps.size(), 2u);
  const std::string first = snaps[0].as_text();
  EXPECT_TRUE(has(first, "NO. 500101"));
  EXPECT_TRUE(has(first, "INK BLACK"));
  EXPECT_TRUE(has(first, "S-SEARCH"));
  EXPECT_TRUE(has(snaps[1].as_text(), "NO. 5001"));
  EXPECT_FALSE(has(snaps[1].as_text(), "NO. 500101"));
  EXPECT_EQ(print(), "");
  EXPECT_EQ(landed.program, "ZELORDER");
}

}  // namespace
}  // namespace zel
