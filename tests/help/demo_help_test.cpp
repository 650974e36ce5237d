#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "help_fixture.h"
#include "outside/help_source.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<HelpPage> demo_pages() {
  return parse_help_source(read_file(fs::path(ZEL_SOURCE_DIR) / "data" / "help" / "help.txt"), "help.txt");
}

// Where the build put the help file and its settings: beside the zel binary.
fs::path build_dir() { return fs::path(ZEL_BINARY).parent_path(); }

// Every topic key that a prompt of the system asks help for.
const char* const kPromptTopics[] = {
    "0.00.1", "0.03", "0.06",   "0.06.1", "1.00",   "1.04.7", "1.07.4", "2.01", "2.02",
    "2.02.1", "2.02.2", "2.02.3", "2.03", "2.03.2", "2.03.3", "2.03.4", "2.04", "2.05",
    "2.06",   "2.07", "2.08",   "2.08.2", "2.09",   "2.09.2", "2.10",   "5.01", "5.01.2",
    "7.03",   "A",    "B",      "C",      "0.00.4", "7.00",   "7.01",   "7.01.1", "7.01.2", "7.01.3",
    "7.01.4", "7.01.5", "7.01.6", "7.02",   "7.02.1", "7.02.2", "7.02.3", "7.02.4"};

TEST(DemoHelp, TheBuiltFileIsTheSourceAndTheViewerReadsItBack) {
  const auto pages = demo_pages();
  const std::string built = read_file(build_dir() / "demo" / "C" / "ZELHELP.HLP");
  ASSERT_EQ(built, help_file_bytes(pages)) << "the demo home's help file is not built from help.txt";

  HelpHost h;
  h.write_file(built);
  apply_help_settings(h.state(), read_file(build_dir() / "help" / "help.cfg"));
  ASSERT_GT(load_help_topics(h.host()), 0);
  for (const char* topic : kPromptTopics) {
    const int k = find_help_topic(h.state(), topic);
    ASSERT_GT(k, 0) << "no page for " << topic;
    EXPECT_EQ(h.state().help_key(k), topic) << "the page found for " << topic << " is another topic's";
  }

  // The table of contents, then topic 2.04 chosen from it and its second page.
  h.keys("{SNAP}T2.04{ENTER}{SNAP}N{SNAP}L");
  show_help(h.host(), "0.00.1");
  ASSERT_EQ(h.snaps.size(), 3u);
  EXPECT_EQ(h.snaps[0].row_text(1).substr(0, 29), "  0.00.1    TABLE OF CONTENTS");
  EXPECT_EQ(h.snaps[1].row_text(1).substr(0, 21), "  2.04      THE QUERY");
  EXPECT_NE(h.snaps[1].row_text(3).find("ENTER QUERY=>"), std::string::npos);
  EXPECT_EQ(h.snaps[2].row_text(1).substr(0, 21), "  2.04      THE QUERY");
  EXPECT_NE(h.snaps[2].as_text(), h.snaps[1].as_text());
}

// The configuration of the demo home must describe the help file as it is
// built; a difference would show pages cut or shifted, or none at all.
TEST(DemoHelp, TheDemoConfigurationHoldsTheViewerSettings) {
  const fs::path cfg = fs::path(ZEL_DEMO_DIR) / "zel.cfg";
  if (!fs::exists(cfg)) GTEST_SKIP() << "the demo home has no zel.cfg yet";
  auto clean = [](std::string s) {
    const auto b = s.find_first_not_of(" \t\r");
    const auto e = s.find_last_not_of(" \t\r");
    s = b == std::string::npos ? "" : s.substr(b, e - b + 1);
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return s;
  };
  auto settings = [&](const std::string& text) {
    std::map<std::string, std::string> m;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      const auto eq = line.find('=');
      if (line.empty() || clean(line).starts_with("#") || eq == std::string::npos) continue;
      std::string name = clean(line.substr(0, eq));
      name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
      if (name.starts_with("help_")) m[name] = clean(line.substr(eq + 1));
    }
    return m;
  };
  const auto want = settings(help_settings(demo_pages()));
  const auto have = settings(read_file(cfg));
  for (const auto& [name, value] : want) {
    if (name == "help_name") continue;  // the home may keep the file elsewhere
    auto it = have.find(name);
    ASSERT_NE(it, have.end()) << "zel.cfg lacks " << name << " = " << value;
    EXPECT_EQ(it->second, value) << name;
  }
}

}  // namespace
}  // namespace zel
