// A report as a user makes it on the demo, through the zel binary: ORDERS
// sorted by status with a break on it and AMOUNT summed, shown on the
// screen (scrolled back and searched for a customer), then printed to the
// plain-text printer file: a TOTAL line per status with the sums of
// QUANTITY and AMOUNT, the grand total, "40 RECORDS PROCESSED", at most 60
// lines a page with form feeds between pages.

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "zel_session.h"

namespace zel {
namespace {

// Sums per status of the demo's orders, from their readable source (cents).
std::map<std::string, std::pair<long, long>> demo_sums() {
  std::ifstream in(std::string(ZEL_SOURCE_DIR) + "/data/demo-src/orders.txt");
  std::map<std::string, std::pair<long, long>> out;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::stringstream s(line);
    for (std::string item; std::getline(s, item, '|');) f.push_back(item);
    const long qty = std::stol(f.at(4));
    const long price = std::lround(std::stod(f.at(5)) * 100);
    for (const std::string& k : {f.at(6), std::string()}) {
      out[k].first += qty;
      out[k].second += qty * price;
    }
  }
  return out;
}

std::string money(long c) {
  std::string whole = std::to_string(c / 100);
  for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) whole.insert(static_cast<std::size_t>(at), ",");
  return whole + "." + (c % 100 < 10 ? "0" : "") + std::to_string(c % 100);
}

// Open ORDERS; options: sort on STATUS with a break, AMOUNT a sum; back to
// entry; output menu: full report.
const std::string kPrepare =
    "DEMO{ENTER}1orders{ENTER}1"
    "SS{ENTER}9{ENTER}B{ENTER}R{ENTER}T{ENTER}8{ENTER}S{ENTER}R{ENTER}R{ENTER}"
    "OTF";

class OrdersReport : public Session {};

TEST_F(OrdersReport, ListOnTheScreenThenOnThePrinter) {
  const std::string keys = kPrepare +
                           "D{SNAP}{ENTER}{ENTER}{SNAP}"  // pages 1 and 2, the end
                           "LB{SNAP}E"                    // scrolled back
                           "S10169{ENTER}{SNAP}E{ENTER}"  // a customer searched
                           "OTFP{ENTER}{SNAP}"            // printed
                           "N{SNAP}";                     // data entry goes on: the next record
  run(keys);
  const auto s = screens();
  ASSERT_GE(s.size(), 6u) << read("stderr");
  EXPECT_TRUE(shows(s[0], "S-SEARCH    L-SCROLL")) << s[0];
  const auto sums = demo_sums();
  EXPECT_TRUE(shows(s[1], "40 RECORDS PROCESSED")) << s[1];
  EXPECT_TRUE(shows(s[1], "GRAND TOTAL:  QUANTITY=" + std::to_string(sums.at("").first))) << s[1];
  EXPECT_TRUE(shows(s[2], "TOTAL=>STATUS (O/S/C) O")) << s[2];
  EXPECT_TRUE(shows(s[3].substr(0, s[3].find('\n')), "10169")) << s[3];
  EXPECT_TRUE(shows(s[4], "A-ADD RECORDS")) << s[4];  // back in data entry
  EXPECT_TRUE(shows(s[5], "ORDER NO.:    500101")) << s[5];
  EXPECT_FALSE(fs::exists(home() / "C" / "SCREEN.PRT"));

  std::ifstream in(home() / "print" / "lpt1.txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string out = text.str();
  for (const auto& [status, sum] : sums) {
    const std::string want = status.empty() ? "GRAND TOTAL:  " : "TOTAL=>STATUS (O/S/C) " + status + " ";
    EXPECT_TRUE(shows(out, want + "QUANTITY=" + std::to_string(sum.first) + "  UNIT PRICE=")) << want << "\n" << out;
    EXPECT_TRUE(shows(out, "AMOUNT=" + money(sum.second) + "\n")) << money(sum.second);
  }
  EXPECT_TRUE(shows(out, "\n40 RECORDS PROCESSED\n\f"));
  std::size_t at = 0, pages = 0;
  for (std::size_t ff; (ff = out.find('\f', at)) != std::string::npos; at = ff + 1, ++pages)
    EXPECT_LE(std::count(out.begin() + static_cast<long>(at), out.begin() + static_cast<long>(ff), '\n'), 60);
  EXPECT_EQ(at, out.size());
  EXPECT_GE(pages, 2u);
}

}  // namespace
}  // namespace zel
