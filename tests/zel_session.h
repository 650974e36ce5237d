#pragma once
// zel as a person starts it: the binary on a copy of the demo home, driven
// by a key script, with the screen written to a file.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "temp_home.h"

namespace zel {

namespace fs = std::filesystem;

inline bool shows(const std::string& screen, const std::string& text) { return screen.find(text) != std::string::npos; }

// A prompt whose help page F4 shows and whose screen F3 in help gives
// back: `keys` lead from the start of zel to the prompt, `back` (when
// set) to the screen help comes back to if that is not the prompt itself.
struct HelpPrompt {
  const char* name;
  const char* keys;
  const char* topic;  // the key the help page shows ...
  const char* title;  // ... and its title
  const char* back = nullptr;
};

class Session : public ::testing::Test {
 public:
  std::filesystem::path home() const { return dir_.path() / "home"; }

 protected:
  void SetUp() override {
    fs::copy(ZEL_DEMO_DIR, dir_.path() / "home", fs::copy_options::recursive);
  }

  // Runs zel with the script; returns its exit status.
  int run(const std::string& keys) {
    std::ofstream(dir_.path() / "keys", std::ios::binary) << keys;
    std::string cmd = std::string("'") + ZEL_BINARY + "' --home '" + (dir_.path() / "home").string() + "' --keys '" +
                      (dir_.path() / "keys").string() + "' --screen '" + (dir_.path() / "screen").string() +
                      "' 2> '" + (dir_.path() / "stderr").string() + "'";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string read(const std::string& name) const {
    std::ifstream in(dir_.path() / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The snapshots the script asked for, then the screen at the end.
  std::vector<std::string> screens() const {
    std::vector<std::string> out;
    std::string all = read("screen");
    for (std::size_t at = 0;;) {
      std::size_t end = all.find("\f\n", at);
      out.push_back(all.substr(at, end == std::string::npos ? std::string::npos : end - at));
      if (end == std::string::npos) break;
      at = end + 2;
    }
    return out;
  }

  // Presses F4 at the prompt and F3 in help: the page's first line starts
  // with the topic and shows the title, and the screen comes back.
  void expect_help_page(const HelpPrompt& p) {
    std::string back;
    if (p.back) {
      run(std::string(p.back) + "{SNAP}");
      back = screens().at(0);
    }
    run(std::string(p.keys) + "{SNAP}{F4}{SNAP}{F3}{SNAP}");
    EXPECT_EQ(read("stderr"), "");
    const std::vector<std::string> s = screens();
    ASSERT_GE(s.size(), 3u);
    if (!p.back) back = s[0];
    const std::string top = s[1].substr(0, s[1].find('\n'));
    EXPECT_EQ(top.rfind(std::string("  ") + p.topic + " ", 0), 0u) << top;
    EXPECT_TRUE(shows(top, p.title)) << top;
    EXPECT_EQ(s[2], back) << "after help:\n" << s[2] << "\nexpected:\n" << back;
  }

  TempHome dir_;
};

}  // namespace zel
