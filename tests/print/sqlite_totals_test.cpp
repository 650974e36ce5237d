// The totals of a printed list agree to the cent with what sqlite3 computes
// from the same rows: a list of ORDERS sorted by status and item with
// breaks on both, QUANTITY and AMOUNT totalled; sqlite3 groups the rows by
// status and item, by status, and over all.

#include <cstdio>
#include <cstdlib>

#include "print_fixture.h"

namespace zel {
namespace {

using namespace orders;

std::string run_command(const std::string& cmd) {
  std::string out;
  if (std::FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

std::string trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  const std::size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a);
}

// "QUANTITY=201  AMOUNT=21,487.78" -> {"201", "21487.78"}
std::pair<std::string, std::string> values_of(const std::string& line) {
  auto value = [&](const std::string& name) {
    const std::size_t at = line.find(name + "=");
    if (at == std::string::npos) return std::string("?");
    std::string v;
    for (std::size_t i = at + name.size() + 1; i < line.size() && line[i] != ' '; ++i)
      if (line[i] != ',') v += line[i];
    return v;
  };
  return {value("QUANTITY"), value("AMOUNT")};
}

TEST_F(PrintSession, TotalsAgreeWithSqliteToTheCent) {
  if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "sqlite3 is missing (scripts/setup installs it)";
  ReportSetup setup;
  setup.dest = 2;
  setup.fields = {kOrderNo, kItem, kQuantity, kAmount, kStatus};
  setup.sort = {kStatus, kItem, kOrderNo};
  setup.breaks = {{kItem, 1, 20, 0}, {kStatus, 1, 1, 0}};
  setup.more = [](CommonState& st) { st.field_attr(17, kAmount) = 1; };
  run(setup, "");
  // The report's totals, in the order printed: "status|item|qty|amount".
  std::string zel;
  for (const std::string& l : lines(print())) {
    std::string key;
    if (l.rfind("TOTAL=>ITEM ", 0) == 0) {
      // The item's totals line: the item part is cut where its values start.
      const std::size_t q = l.find("QUANTITY=");
      key = "I|" + trim(l.substr(12, q - 12));
    } else if (l.rfind("TOTAL=>STATUS (O/S/C) ", 0) == 0) {
      key = "S|" + l.substr(22, 1);
    } else if (l.rfind("GRAND TOTAL:", 0) == 0) {
      key = "G|";
    } else {
      continue;
    }
    const auto [q, a] = values_of(l);
    zel += key + "|" + q + "|" + a + "\n";
  }
  // The same rows for sqlite3, in the same order: each item within its
  // status, then the status, and the grand total at the end.
  std::string sql = "CREATE TABLE o (status TEXT, item TEXT, quantity INTEGER, amount NUMERIC);\nBEGIN;\n";
  for (const auto& r : records)
    sql += "INSERT INTO o VALUES ('" + r[kStatus] + "','" + trim(r[kItem]) + "'," + trim(r[kQuantity]) + "," + trim(r[kAmount]) + ");\n";
  sql += "COMMIT;\n"
         "SELECT kind || '|' || name || '|' || q || '|' || printf('%.2f', a) FROM (\n"
         "  SELECT 'I' AS kind, item AS name, status AS s, 0 AS lvl, SUM(quantity) AS q, SUM(amount) AS a FROM o GROUP BY status, item\n"
         "  UNION ALL SELECT 'S', status, status, 1, SUM(quantity), SUM(amount) FROM o GROUP BY status\n"
         "  UNION ALL SELECT 'G', '', '~', 2, SUM(quantity), SUM(amount) FROM o)\n"
         "ORDER BY s, lvl, name;\n";
  {
    std::ofstream(home() / "totals.sql") << sql;
  }
  const std::string got = run_command("sqlite3 :memory: < '" + (home() / "totals.sql").string() + "' 2>&1");
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(zel, got);
  EXPECT_GT(std::count(zel.begin(), zel.end(), '\n'), 10) << zel;
}

}  // namespace
}  // namespace zel
