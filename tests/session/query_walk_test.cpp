// A query typed in ZELASK decides what "next record" shows in ZELENTRY:
// exactly the qualifying records, in key order, then the end of the walk,
// then the first one again.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "zel_session.h"

namespace zel {
namespace {

// The customer numbers of the demo source whose field `column` (0-based)
// passes `keep`, in key order.
std::vector<std::string> demo_customers(const std::function<bool(const std::vector<std::string>&)>& keep) {
  std::ifstream in(std::string(ZEL_SOURCE_DIR) + "/data/demo-src/customers.txt");
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> items;
    std::stringstream s(line);
    for (std::string item; std::getline(s, item, '|');) items.push_back(item);
    if (keep(items)) out.push_back(items[0]);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The customer number the entry form shows, or "" for an empty form.
std::string shown_customer(const std::string& screen) {
  const std::string label = "CUSTOMER NO.: ";
  const auto at = screen.find(label);
  if (at == std::string::npos) return "?";
  const std::string value = screen.substr(at + label.size(), 5);
  return value == "_____" ? "" : value;
}

TEST_F(Session, NextRecordShowsExactlyTheRecordsOfTheQueryInKeyOrder) {
  struct Case { const char* query; std::function<bool(const std::vector<std::string>&)> keep; };
  const Case cases[] = {
      {"#10=A", [](const auto& c) { return c[8] == "A"; }},
      {"#5=S* AND #10<>C", [](const auto& c) { return c[3][0] == 'S' && c[8] != "C"; }},
      {"#8>3000 OR #6=TX", [](const auto& c) { return std::stod(c[6]) > 3000 || c[4] == "TX"; }},
      {"#1>=10100 AND #1<10150", [](const auto& c) { return c[0] >= "10100" && c[0] < "10150"; }},
      // Constants longer than the 5-character key compare over its length.
      {"#1=100990", [](const auto& c) { return c[0] == "10099"; }},
      {"#1>=10120Z", [](const auto& c) { return c[0] >= "10120"; }},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> want = demo_customers(c.keep);
    ASSERT_FALSE(want.empty()) << c.query;
    std::string keys = std::string("demo{ENTER}1cust{ENTER}1SQ") + c.query + "{ENTER}R";
    for (std::size_t i = 0; i < want.size() + 2; ++i) keys += "N{SNAP}";
    keys += "E 58";  // end entry, the record count, end the view, end zel
    EXPECT_EQ(run(keys), 0) << c.query;
    std::vector<std::string> s = screens();
    ASSERT_EQ(s.size(), want.size() + 3) << c.query;
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < want.size(); ++i) seen.push_back(shown_customer(s[i]));
    EXPECT_EQ(seen, want) << c.query;
    EXPECT_EQ(shown_customer(s[want.size()]), "") << c.query;          // the end of the walk
    EXPECT_EQ(shown_customer(s[want.size() + 1]), want[0]) << c.query;  // and around again
  }
}

}  // namespace
}  // namespace zel
