// The terminal backend as a person meets it: the probe runs in tmux at
// 80 x 25, real keys are sent with send-keys and the pane is read back.

#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "temp_home.h"
#include "tmux_pane.h"

namespace zel {
namespace {

std::string probe_command(const char* locale = "C.UTF-8") {
  return std::string("env LC_ALL=") + locale + " ASAN_OPTIONS=detect_leaks=0 " + ZEL_TERMINAL_PROBE;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::vector<std::string> rows_of(const std::string& text) {
  std::vector<std::string> rows;
  for (std::size_t at = 0, nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1) {
    rows.push_back(text.substr(at, nl - at));
  }
  return rows;
}

std::string event(int n, const std::string& what) {
  std::string num = std::to_string(n);
  return std::string(4 - num.size(), ' ') + num + ": " + what;
}

class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  }
  TempHome home_;
};

TEST_F(TerminalTest, DrawsTheFrameWithBoxCharactersAndTheTitleInReverse) {
  Pane pane(home_, 80, 25, probe_command());
  std::string line;
  for (int i = 0; i < 78; ++i) line += "\u2500";
  const std::string top = "\u250C" + line + "\u2510";
  const std::string bottom = "\u2514" + line + "\u2518";
  const std::string legend = "ENTER \u25C4\u2500\u2518  ARROWS \u2191\u2193\u2192\u2190  DOUBLE \u2554\u2550\u2557";
  // The bottom row's last cell is the last one the terminal draws.
  const std::string t = pane.wait_for([&](const std::string& s) {
    const std::vector<std::string> r = rows_of(s);
    return r.size() >= 25 && r[0] == top && r[24] == bottom && has(s, "keys: 0");
  });
  const std::vector<std::string> rows = rows_of(t);
  ASSERT_GE(rows.size(), 25u) << t;
  EXPECT_EQ(rows[0], top);
  EXPECT_EQ(rows[24], bottom);
  EXPECT_EQ(rows[1].rfind("\u2502 TERMINAL PROBE", 0), 0u) << rows[1];
  EXPECT_TRUE(has(rows[2], legend)) << rows[2];
  // The title is reverse video; the blinking text blinks.
  const std::string attrs = pane.wait_for_attributes(
      [](const std::string& s) { return has(s, "\033[7m TERMINAL PROBE") && has(s, "5mBLINK"); });
  EXPECT_TRUE(has(attrs, "\033[7m TERMINAL PROBE")) << attrs;
  EXPECT_TRUE(has(attrs, "5mBLINK")) << attrs;
  // The cursor stands visible behind the key count (row 23, column 10).
  EXPECT_EQ(pane.wait_for_query("#{cursor_x},#{cursor_y},#{cursor_flag}", "9,22,1\n"), "9,22,1\n");
}

TEST_F(TerminalTest, RealKeysAndTheirEscFallbacksBecomeKeyEvents) {
  Pane pane(home_, 80, 25, probe_command());
  ASSERT_TRUE(has(pane.wait_for("keys: 0"), "keys: 0"));
  struct Step {
    std::string send;  // send-keys arguments, or literal text after "-l "
    std::vector<std::string> events;
  };
  const std::vector<Step> steps = {
      {"F1 F4 F10", {"EXT 59", "EXT 62", "EXT 68"}},
      {"Up Down Left Right", {"EXT 72", "EXT 80", "EXT 75", "EXT 77"}},
      {"Home End PPage NPage IC DC", {"EXT 71", "EXT 79", "EXT 73", "EXT 81", "EXT 82", "EXT 83"}},
      {"Enter BSpace Tab", {"CHR 13", "CHR 8", "CHR 9"}},
      {"Escape 1", {"EXT 59"}},
      {"Escape 0", {"EXT 68"}},
      {"Escape N", {"EXT 107"}},
      {"Escape n", {"EXT 107"}},
      {"Escape x", {"EXT 45"}},
      {"Escape Escape", {"CHR 27"}},
      {"M-F4", {"EXT 107"}},
      {"M-F1 M-F10", {"EXT 104", "EXT 113"}},
      {"M-q", {"EXT 16"}},
      {"-l \u00E9\u20AC\u2500a", {"CHR 130", "CHR 196", "CHR 97"}},  // the euro sign has no 8-bit form
      {"Escape", {"CHR 27"}},  // alone: Esc once its wait is over
      {"Escape Up", {"CHR 27", "EXT 72"}},
      // A run that looks for F1 takes it from behind a key typed ahead of it;
      // the keys around it come after the run, in the order typed.
      {"C-p a F1 b", {"CHR 16", "STOP EXT 59", "CHR 97", "CHR 98"}},
  };
  int count = 0;
  for (const Step& step : steps) {
    if (step.send.rfind("-l ", 0) == 0) pane.literal(step.send.substr(3));
    else pane.keys(step.send);
    const int first = count + 1;
    count += static_cast<int>(step.events.size());
    std::vector<std::string> shown = {"keys: " + std::to_string(count) + " "};
    for (std::size_t i = 0; i < step.events.size(); ++i) {
      shown.push_back(event(first + static_cast<int>(i), step.events[i] + " "));
    }
    const std::string t = pane.wait_for_all(shown);
    ASSERT_TRUE(has(t, shown[0])) << step.send << "\n" << t;
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_TRUE(has(t, shown[i])) << step.send << "\n" << t;
  }
}

TEST_F(TerminalTest, TooSmallATerminalIsRefusedWithAMessage) {
  Pane pane(home_, 70, 20, probe_command());
  std::string t = pane.wait_for("exit status");
  EXPECT_TRUE(has(t, "zel needs a terminal of at least 80 x 25; this one is 70 x 20\nexit status 1")) << t;
  EXPECT_FALSE(has(t, "\u2500")) << "nothing is drawn\n" << t;
}

TEST_F(TerminalTest, AResizeRedrawsEverything) {
  Pane pane(home_, 80, 25, probe_command());
  ASSERT_TRUE(has(pane.wait_for("keys: 0"), "keys: 0"));
  pane.resize(70, 20);
  std::string t = pane.wait_for("this one is 70 x 20");
  EXPECT_TRUE(has(t, "zel needs a terminal of at least 80 x 25; this one is 70 x 20")) << t;
  pane.resize(90, 30);
  t = pane.wait_for([](const std::string& s) {
    return has(s, "\u2502 TERMINAL PROBE") && has(s, "keys: 0") && !has(s, "needs a terminal");
  });
  EXPECT_TRUE(has(t, "\u2502 TERMINAL PROBE")) << t;
  EXPECT_TRUE(has(t, "keys: 0")) << t;
  EXPECT_FALSE(has(t, "needs a terminal")) << t;
  pane.keys("F2");
  EXPECT_TRUE(has(pane.wait_for_all({"keys: 1 ", event(1, "EXT 60")}), event(1, "EXT 60")))
      << "keys still arrive after the resize";
}

TEST_F(TerminalTest, TheTerminalIsGivenBackAtTheEnd) {
  Pane pane(home_, 80, 25, probe_command());
  ASSERT_TRUE(has(pane.wait_for("keys: 0"), "keys: 0"));
  pane.keys("C-q");
  std::string t = pane.wait_for("exit status");
  EXPECT_TRUE(has(t, "probe ended\nexit status 0")) << t;
  EXPECT_FALSE(has(t, "TERMINAL PROBE")) << "the screen is the shell's again\n" << t;
}

TEST_F(TerminalTest, WithoutAUnicodeLocaleTheFrameUsesLineDrawingCharacters) {
  Pane pane(home_, 80, 25, probe_command("C"));
  // tmux reports the line-drawing set by the letters that select it.
  const std::string t = pane.wait_for([](const std::string& s) {
    return s.rfind("lqqq", 0) == 0 && has(s, "x TERMINAL PROBE") && has(s, "DOUBLE lqk  SHADE aaa") &&
           has(s, "keys: 0");
  });
  ASSERT_TRUE(has(t, "keys: 0")) << t;
  EXPECT_EQ(t.rfind("lqqq", 0), 0u) << t;
  EXPECT_TRUE(has(t, "x TERMINAL PROBE")) << t;
  EXPECT_TRUE(has(t, "DOUBLE lqk  SHADE aaa")) << t;
}

}  // namespace
}  // namespace zel
