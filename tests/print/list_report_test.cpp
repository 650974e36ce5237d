// List reports of ZELPRINT on the demo ORDERS view: the list types, break
// totals with sums, averages and computed totals, the grand total and the
// record count, page length and form feeds on the printer, copies, the
// messages for what cannot be listed, and every hand-over.

#include <cmath>
#include <cstdlib>

#include "print_fixture.h"

namespace zel {
namespace {

using namespace orders;

long cents(const std::string& v) { return std::lround(std::atof(v.c_str()) * 100.0); }

// 1234567 cents as "12,345.67".
std::string money(long c) {
  const bool neg = c < 0;
  if (neg) c = -c;
  std::string whole = std::to_string(c / 100);
  for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) whole.insert(static_cast<std::size_t>(at), ",");
  const long f = c % 100;
  return (neg ? "-" : "") + whole + "." + (f < 10 ? "0" : "") + std::to_string(f);
}

// The sums per status (and "" for all) of QUANTITY and AMOUNT, in cents.
struct Sums {
  long quantity = 0, amount = 0, price = 0;
  int count = 0;
};
std::map<std::string, Sums> sums_by_status(const std::vector<std::vector<std::string>>& records) {
  std::map<std::string, Sums> out;
  for (const auto& r : records) {
    for (const std::string& k : {r[kStatus], std::string()}) {
      Sums& s = out[k];
      s.quantity += std::atol(r[kQuantity].c_str());
      s.amount += cents(r[kAmount]);
      s.price += cents(r[kPrice]);
      ++s.count;
    }
  }
  return out;
}

// AMOUNT is totalled as a sum (the totals menu's item 44 on a computed field).
void amount_summed(CommonState& st) { st.field_attr(17, kAmount) = 1; }

ReportSetup by_status(int dest) {
  ReportSetup setup;
  setup.dest = dest;
  setup.fields = {kOrderNo, kCustomer, kItem, kQuantity, kAmount, kStatus};
  setup.sort = {kStatus, kOrderNo};
  setup.breaks = {{kStatus, 1, 1, 0}};
  setup.more = [](CommonState& st) {
    amount_summed(st);
    st.field_width(kCustomer) = 14;  // the heading fits: its ":" shows as a blank
  };
  return setup;
}

TEST_F(PrintSession, PrintedListByStatusTotalsEveryGroupAndTheGrandTotal) {
  const Landing& l = run(by_status(2), "");
  // From ZELASK's report menus (return code above 0): back to ZELASK.
  EXPECT_EQ(l.program, "ZELASK");
  const std::string out = print();
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.find('\r'), std::string::npos);  // a plain-text route
  const auto sums = sums_by_status(records);
  ASSERT_EQ(records.size(), 40u);
  std::vector<std::string> ls = lines(out);
  // The header: date, heading with the first ":" of each heading blanked, "=" line.
  EXPECT_EQ(ls[0].size(), 10u);
  EXPECT_TRUE(has(ls[1], "ORDER  CUSTOMER NO.   ITEM")) << ls[1];
  EXPECT_EQ(ls[1].find(':'), std::string::npos) << ls[1];
  EXPECT_EQ(ls[2], std::string(80, '='));
  // Detail lines in status order, each group closed by its totals.
  std::string last_status;
  int details = 0;
  for (const std::string& line : ls) {
    if (line.size() > 40 && line[0] == '5') {
      ++details;
      const std::string status = line.substr(line.size() - 1);
      EXPECT_GE(status, last_status) << line;
      last_status = status;
    }
  }
  EXPECT_EQ(details, 40);
  for (const auto& [status, s] : sums) {
    if (status.empty()) continue;
    const std::string want = "TOTAL=>STATUS (O/S/C) " + status;
    auto it = std::find_if(ls.begin(), ls.end(), [&](const std::string& x) { return x.rfind(want, 0) == 0; });
    ASSERT_NE(it, ls.end()) << want << "\n" << out;
    EXPECT_TRUE(has(*it, "QUANTITY=" + std::to_string(s.quantity))) << *it;
    EXPECT_TRUE(has(*it, "AMOUNT=" + money(s.amount))) << *it;
  }
  const Sums& all = sums.at("");
  auto grand = std::find_if(ls.begin(), ls.end(), [](const std::string& x) { return x.rfind("GRAND TOTAL:", 0) == 0; });
  ASSERT_NE(grand, ls.end());
  EXPECT_TRUE(has(*grand, "AMOUNT=" + money(all.amount))) << *grand;
  EXPECT_TRUE(has(*grand, "QUANTITY=" + std::to_string(all.quantity))) << *grand;
  EXPECT_TRUE(has(out, "\n40 RECORDS PROCESSED\n\f"));
  // Pages of at most 60 lines, a form feed after each.
  std::size_t at = 0;
  int pages = 0;
  for (std::size_t ff; (ff = out.find('\f', at)) != std::string::npos; at = ff + 1, ++pages)
    EXPECT_LE(lines(out.substr(at, ff - at)).size(), 60u) << "page " << pages + 1;
  EXPECT_EQ(at, out.size());
  EXPECT_GE(pages, 2);
  // ZELPRINT never writes the view's files.
  EXPECT_FALSE(fs::exists(home() / "C" / "SCREEN.PRT"));
}

// The line of `out` that starts with `head`, with the lines it continues
// on (they start at position 9), or "".
std::string line_starting(const std::string& out, const std::string& head) {
  const auto ls = lines(out);
  for (std::size_t i = 0; i < ls.size(); ++i) {
    if (ls[i].rfind(head, 0) != 0) continue;
    std::string l = ls[i];
    while (i + 1 < ls.size() && ls[i + 1].rfind("        ", 0) == 0 && ls[i + 1].size() > 8 && ls[i + 1][8] != ' ') l += "|" + ls[++i];
    return l;
  }
  return "";
}

TEST_F(PrintSession, DetailListWithAveragesShowsTheMeanOfEachGroup) {
  ReportSetup setup = by_status(2);
  setup.fields.push_back(kPrice);
  setup.more = [](CommonState& st) {
    st.field_attr(17, kAmount) = 5;  // a sum shown as an average
    st.field_attr(17, kPrice) = 8;   // a numeric field shown as an average
  };
  run(setup, "");
  const auto sums = sums_by_status(records);
  for (const auto& [status, s] : sums) {
    const std::string l = status.empty() ? line_starting(print(), "GRAND TOTAL:") : line_starting(print(), "TOTAL=>STATUS (O/S/C) " + status);
    ASSERT_FALSE(l.empty()) << print();
    const double amount = static_cast<double>(s.amount) / 100.0 / s.count;
    const double price = static_cast<double>(s.price) / 100.0 / s.count;
    char want[64];
    std::snprintf(want, sizeof want, "AMOUNT(AVE)=%s", money(std::lround(amount * 100)).c_str());
    EXPECT_TRUE(has(l, want)) << l;
    std::snprintf(want, sizeof want, "UNIT PRICE(AVE)=%s", money(std::lround(price * 100)).c_str());
    EXPECT_TRUE(has(l, want)) << l;
    EXPECT_TRUE(has(l, "QUANTITY=" + std::to_string(s.quantity))) << l;
  }
}

TEST_F(PrintSession, DetailOnlyListPrintsSeparatorsAndNoTotals) {
  ReportSetup setup = by_status(2);
  setup.type = 2;
  run(setup, "");
  const std::string out = print();
  EXPECT_FALSE(has(out, "TOTAL")) << out;
  int separators = 0;
  for (const std::string& l : lines(out)) separators += l == std::string(80, '-');
  EXPECT_EQ(separators, 2);  // between the three status groups
  EXPECT_TRUE(has(out, "40 RECORDS PROCESSED"));
}

TEST_F(PrintSession, SummaryListComputesTheStatementOnTheGroupTotals) {
  ReportSetup setup = by_status(2);
  setup.type = 3;
  setup.fields = {kQuantity, kPrice, kAmount, kStatus};
  setup.more = nullptr;  // AMOUNT keeps its derived kind: computed from QUANTITY * UNIT PRICE
  run(setup, "");
  const std::string out = print();
  const auto ls = lines(out);
  // Key column: the break part (1) + 2; below 7 the grand total has no label.
  // QUANTITY's column grows to 9; a heading longer than its column is cut.
  EXPECT_TRUE(has(out, "\n   QUANTITY  UNIT PRIC AMOUNT")) << out;
  EXPECT_FALSE(has(out, "GRAND TOTAL")) << out;
  EXPECT_FALSE(has(out, "\n500")) << "no detail lines\n" << out;
  const auto sums = sums_by_status(records);
  for (const auto& [status, s] : sums) {
    const std::string l = status.empty() ? ls.at(static_cast<std::size_t>(std::find(ls.begin(), ls.end(), std::string(80, '-')) - ls.begin()))
                                         : line_starting(out, status + "  ");
    if (status.empty()) continue;
    ASSERT_FALSE(l.empty()) << status << "\n" << out;
    EXPECT_TRUE(has(l, " " + std::to_string(s.quantity) + " ")) << l;
    const long computed = std::lround(static_cast<double>(s.quantity) * static_cast<double>(s.price));  // cents
    EXPECT_TRUE(has(l, money(computed))) << l << " want " << money(computed);
  }
  // The grand total: three blanks, then the totals of all records.
  const Sums& all = sums.at("");
  // Too wide for thousands separators in its column.
  char grand[32];
  std::snprintf(grand, sizeof grand, "%.2f", static_cast<double>(all.quantity) * static_cast<double>(all.price) / 100.0);
  bool found = false;
  for (const std::string& l : ls) found = found || (l.rfind("         " + std::to_string(all.quantity), 0) == 0 && has(l, grand));
  EXPECT_TRUE(found) << out;
}

TEST_F(PrintSession, PageBreakFlagStartsEachGroupOnANewPage) {
  ReportSetup setup = by_status(2);
  setup.breaks = {{kStatus, 1, 1, 1}};
  run(setup, "");
  const std::string out = print();
  std::vector<std::string> pages;
  std::size_t at = 0;
  for (std::size_t ff; (ff = out.find('\f', at)) != std::string::npos; at = ff + 1) pages.push_back(out.substr(at, ff - at));
  ASSERT_GE(pages.size(), 3u) << out;
  // Every page starts with the header; a status group never shares a page with another.
  for (const std::string& p : pages) EXPECT_EQ(lines(p).at(2), std::string(80, '=')) << p;
  EXPECT_TRUE(has(pages[0], "TOTAL=>STATUS (O/S/C) C"));
  EXPECT_FALSE(has(pages[0], " O\n"));
  EXPECT_TRUE(has(pages[1], "TOTAL=>STATUS (O/S/C) O"));
}

TEST_F(PrintSession, NothingToSummarizeIsRefusedWithAMessage) {
  ReportSetup setup = by_status(2);
  setup.type = 3;
  setup.fields = {kOrderNo, kItem};
  run(setup, "{SNAP}{ENTER}");
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_TRUE(has(snaps[0].as_text(), "52-THIS LIST CANNOT BE DIPLAYED/PRINTED. (NOTHING TO SUMMARIZE)"));
  EXPECT_TRUE(print().empty());
  EXPECT_EQ(landed.program, "ZELASK");
}

TEST_F(PrintSession, AFormReportWithoutAFormPrintsNothingAndGoesBackToTheFormChoice) {
  ReportSetup setup = by_status(0);
  setup.return_code = 0;
  setup.more = [](CommonState& st) { st.form_field_count = -1; };
  run(setup, "");
  EXPECT_EQ(print(), "");
  EXPECT_EQ(landed.program, "ZELORDER");
  EXPECT_EQ(landed.state_code, 112);
}

TEST_F(PrintSession, ListWithoutTotalledFieldsBecomesADetailList) {
  ReportSetup setup = by_status(2);
  setup.fields = {kOrderNo, kItem, kStatus};
  run(setup, "");
  EXPECT_FALSE(has(print(), "TOTAL"));
  EXPECT_TRUE(has(print(), "40 RECORDS PROCESSED"));
}

// Columns that do not fit the line are dropped from headings and details
// alike; a compressed list (width factor 1.65) is 132 columns wide.
TEST_F(PrintSession, ColumnsBeyondTheLineAreDroppedAndCompressedListsAreWider) {
  struct Case {
    float factor;
    std::size_t width;
    bool status_shown;
  };
  for (const Case c : {Case{1.0F, 80, false}, Case{1.65F, 132, true}}) {
    SCOPED_TRACE(c.width);
    fs::remove(home() / "print" / "lpt1.txt");
    ReportSetup setup = by_status(2);
    const float factor = c.factor;
    setup.more = [factor](CommonState& st) {
      amount_summed(st);
      st.field_width(kItem) = 50;  // 6+1 + 5+1 + 50+1 + 5+1 + 10+1 = 81 before STATUS
      st.width_factor = factor;
    };
    started_again();
    run(setup, "");
    const auto ls = lines(print());
    ASSERT_GT(ls.size(), 5u);
    EXPECT_EQ(ls[2], std::string(c.width, '='));
    EXPECT_EQ(has(ls[1], "AMOUNT     S"), c.status_shown) << ls[1];  // a 1-character heading
    EXPECT_EQ(has(ls[1], "AMOUNT"), c.status_shown) << ls[1];
    // The first detail line: the status letter only when its column is there.
    const std::string& d = ls[4];
    EXPECT_EQ(d.back() == 'C', c.status_shown) << d;
    EXPECT_LE(d.size(), c.width);
  }
}

}  // namespace
}  // namespace zel
