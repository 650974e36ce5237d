// zel started and ended in a real terminal (tmux at 80 x 25): a terminal
// type that cannot move the cursor is refused before anything is made, and
// SIGTERM ends zel with its own name on stderr.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "temp_home.h"
#include "tmux_pane.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class StartAndEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  }
  fs::path home() const { return dir_.path() / "home"; }
  // zel on the home, with its process number written to a file first.
  std::string command(const std::string& env = "") const {
    return "sh -c \"echo \\$\\$ > " + (dir_.path() / "pid").string() + "; exec env LC_ALL=C.UTF-8 " +
           "ASAN_OPTIONS=detect_leaks=0 " + env + " " + ZEL_BINARY + " --home " + home().string() + "\"";
  }
  int pid() const {
    std::ifstream in(dir_.path() / "pid");
    int p = 0;
    in >> p;
    return p;
  }
  TempHome dir_;
};

TEST_F(StartAndEnd, ATerminalThatCannotMoveTheCursorIsRefused) {
  for (const char* type : {"dumb", "no-such-terminal"}) {
    Pane pane(dir_, 80, 25, command(std::string("TERM=") + type));
    const std::string t = pane.wait_for("exit status");
    const std::string said = std::string("zel: cannot use the terminal type \"") + type + "\"";
    EXPECT_TRUE(has(t, said)) << t;
    EXPECT_TRUE(has(t, "exit status 1")) << t;
    EXPECT_EQ(has(t, "it cannot move the cursor"), std::string(type) == "dumb") << t;
    EXPECT_FALSE(fs::exists(home())) << "a refused start makes no home";
  }
}

TEST_F(StartAndEnd, SigtermEndsZelWithTheSignalsName) {
  Pane pane(dir_, 80, 25, command());
  ASSERT_TRUE(has(pane.wait_for("ENTER ACCESS NAME =>"), "ENTER ACCESS NAME =>"));
  ASSERT_GT(pid(), 0);
  ::kill(pid(), SIGTERM);
  const std::string t = pane.wait_for("exit status");
  EXPECT_TRUE(has(t, "zel: ended by SIGTERM\nexit status 143")) << t;
  EXPECT_FALSE(has(t, "the terminal was closed")) << t;
}

}  // namespace
}  // namespace zel
