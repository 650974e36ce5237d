// zel itself in a real terminal (tmux at 80 x 25): the frame is drawn with
// the line characters, and function keys and their Esc fallbacks reach the
// programs.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "temp_home.h"
#include "tmux_pane.h"

namespace zel {
namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class ZelInTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    std::filesystem::copy(ZEL_DEMO_DIR, home_.path() / "home", std::filesystem::copy_options::recursive);
  }
  // A zel that was hung up on may still be writing: the home is removed
  // once it has ended.
  void TearDown() override { wait_until([&] { return home_released(home_.path() / "home"); }); }
  std::string command() const {
    return std::string("env LC_ALL=C.UTF-8 ASAN_OPTIONS=detect_leaks=0 ") + ZEL_BINARY + " --home " +
           (home_.path() / "home").string();
  }
  // Signs on as demo and opens the entry menu of `view`.
  static void open_entry(Pane& pane, const std::string& view = "cust") {
    ASSERT_TRUE(has(pane.wait_for("ENTER ACCESS NAME =>"), "ENTER ACCESS NAME =>"));
    pane.literal("demo");
    pane.keys("Enter");
    ASSERT_TRUE(has(pane.wait_for("8. END"), "8. END"));
    pane.literal("1");
    ASSERT_TRUE(has(pane.wait_for("ENTER SCREEN NAME =>"), "ENTER SCREEN NAME =>"));
    pane.literal(view);
    pane.keys("Enter");
    ASSERT_TRUE(has(pane.wait_for("RECORD ENTRY & UPDATE"), "RECORD ENTRY & UPDATE"));
    pane.literal("1");
    ASSERT_TRUE(has(pane.wait_for("F-FIND"), "F-FIND"));
  }
  // Finds the customer with `key` from the entry menu; `shown` receives
  // the screen once the record is drawn whole and the menu asks again.
  static void find_customer(Pane& pane, const std::string& key, std::string* shown = nullptr) {
    pane.literal("F");
    ASSERT_TRUE(has(pane.wait_for("ENTER => F"), "ENTER => F"));
    pane.literal(key);
    // The record is drawn before the title and the prompt below it.
    const std::string t = pane.wait_for([&](const std::string& s) {
      return has(s, "CUSTOMER NO.: " + key) && has(s, "UPDATE & BROWSE") && has(s, "ENTER =>__");
    });
    ASSERT_TRUE(has(t, "ENTER =>__")) << t;
    if (shown) *shown = t;
  }
  // The help page quotes the prompt it explains: help has gone when the
  // prompt shows without the page.
  static void expect_help_left(Pane& pane) {
    const std::string t = pane.wait_for([](const std::string& s) {
      return has(s, "ENTER SCREEN NAME =>") && !has(s, "FILE NAMES AND DRIVES");
    });
    ASSERT_FALSE(has(t, "FILE NAMES AND DRIVES")) << t;
  }
  TempHome home_;
};

TEST_F(ZelInTerminal, FrameAndFunctionKeysWithTheirEscFallbacks) {
  Pane pane(home_, 80, 25, command());
  std::string line;
  for (int i = 0; i < 78; ++i) line += "\u2500";
  const std::string top = "\u250C" + line + "\u2510";
  // The bottom border is the status line: it ends in its corners.
  const auto status_of = [](const std::string& s) {
    std::size_t row = 0;
    for (int i = 0; i < 20 && row != std::string::npos; ++i) {
      row = s.find('\n', row);
      if (row != std::string::npos) ++row;
    }
    return row == std::string::npos ? std::string() : s.substr(row, s.find('\n', row) - row);
  };
  const auto framed = [&](const std::string& status) {
    return status.rfind("\u2514", 0) == 0 && status.size() >= 3 && status.substr(status.size() - 3) == "\u2518";
  };
  std::string t = pane.wait_for([&](const std::string& s) {
    return has(s, "ENTER ACCESS NAME =>") && s.substr(0, s.find('\n')) == top && framed(status_of(s));
  });
  ASSERT_TRUE(has(t, "ENTER ACCESS NAME =>")) << t;
  EXPECT_EQ(t.substr(0, t.find('\n')), top);
  EXPECT_TRUE(framed(status_of(t))) << status_of(t);

  pane.literal("demo");
  pane.keys("Enter");
  ASSERT_TRUE(has(pane.wait_for("8. END"), "8. END"));
  pane.literal("1");
  ASSERT_TRUE(has(pane.wait_for("ENTER SCREEN NAME =>"), "ENTER SCREEN NAME =>"));

  // F4 at the name prompt shows its help page; F3 leaves help.
  pane.keys("F4");
  t = pane.wait_for("FILE NAMES AND DRIVES");
  ASSERT_TRUE(has(t, "FILE NAMES AND DRIVES")) << t;
  pane.keys("F3");
  ASSERT_NO_FATAL_FAILURE(expect_help_left(pane));

  // Esc 4 is F4 and Esc 3 is F3 (each pair is sent at once: an Esc that
  // waits for its second key too long is Esc alone).
  pane.keys("Escape 4");
  t = pane.wait_for("FILE NAMES AND DRIVES");
  ASSERT_TRUE(has(t, "FILE NAMES AND DRIVES")) << t;
  pane.keys("Escape 3");
  ASSERT_NO_FATAL_FAILURE(expect_help_left(pane));

  // A view, and Esc N (the note pad) at its menu.
  pane.literal("cust");
  pane.keys("Enter");
  ASSERT_TRUE(has(pane.wait_for("RECORD ENTRY & UPDATE"), "RECORD ENTRY & UPDATE"));
  pane.keys("Escape n");
  t = pane.wait_for("TAKE NOTES!");
  ASSERT_TRUE(has(t, "TAKE NOTES!")) << t;
  pane.keys("End");
  t = pane.wait_for([](const std::string& s) { return !has(s, "TAKE NOTES!") && has(s, "OPTION =>"); });
  pane.literal("5");
  ASSERT_TRUE(has(pane.wait_for("8. END"), "8. END"));
  pane.literal("8");
  t = pane.wait_for("exit status 0");
  EXPECT_TRUE(has(t, "exit status 0")) << t;
}

}  // namespace
}  // namespace zel

namespace zel {
namespace {

std::string file_text(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Closing the terminal window in the middle of data entry (the terminal
// hangs up) ends zel between two keys, and what data entry held in memory
// is written back: the changed key is in the index, as in the data file.
TEST_F(ZelInTerminal, ClosingTheTerminalInDataEntryKeepsTheIndexInStep) {
  const auto ind = home_.path() / "home" / "B" / "CUST.IND";
  ASSERT_NE(file_text(ind).find("10106"), std::string::npos);
  {
    Pane pane(home_, 80, 25, command());
    ASSERT_NO_FATAL_FAILURE(open_entry(pane));
    ASSERT_NO_FATAL_FAILURE(find_customer(pane, "10106"));
    pane.literal("U");
    ASSERT_TRUE(has(pane.wait_for("ENTER => U"), "ENTER => U"));
    // The new key fills its field and the form moves on to the next one;
    // End (the record ends as the form shows it) is sent once the key shows.
    pane.literal("10105");
    ASSERT_TRUE(has(pane.wait_for("10105"), "10105"));
    // The menu and the form show the whole time; the update has ended when
    // the choice is asked for again.
    pane.keys("End");
    const std::string t = pane.wait_for([](const std::string& s) {
      return has(s, "CUSTOMER NO.: 10105") && has(s, "ENTER =>__");
    });
    ASSERT_TRUE(has(t, "ENTER =>__")) << t;
    pane.hang_up();
  }
  ASSERT_TRUE(wait_until([&] { return home_released(home_.path() / "home"); })) << "zel has not ended";
  const std::string index = file_text(ind);
  EXPECT_NE(index.find("10105"), std::string::npos);
  EXPECT_EQ(index.find("10106"), std::string::npos);
}

// A fast typist or a paste sends a whole record in one burst. The fields
// that fill (the order number, the customer, the date and the one-letter
// status) move on by themselves, and every key that came with them goes to
// the fields, the menu and the find prompt that follow, in order.
TEST_F(ZelInTerminal, ARecordTypedInOneBurstIsStoredAsTyped) {
  Pane pane(home_, 80, 25, command());
  ASSERT_NO_FATAL_FAILURE(open_entry(pane, "orders"));
  pane.literal("A");
  ASSERT_TRUE(has(pane.wait_for("KEY TO STOP"), "KEY TO STOP"));
  // The status's Enter ends the record; F1 stops adding; F and the order
  // number find it again, read back from the files.
  pane.keys("9 0 0 0 0 2 1 0 0 0 1 1 2 / 2 3 / 2 0 2 6 G A D G E T Enter 2 Enter 1 . 2 5 Enter O Enter F1 "
            "F 9 0 0 0 0 2");
  const std::string t = pane.wait_for([](const std::string& s) {
    return has(s, "ORDER NO.:    900002") && has(s, "UPDATE & BROWSE") && has(s, "ENTER =>__");
  });
  for (const char* shown : {"CUSTOMER NO.: 10001       NAME: ANNA KLEIN", "ORDER DATE:   12/23/2026",
                            "ITEM:         GADGET", "QUANTITY:     2", "UNIT PRICE:   1.25", "AMOUNT:       2.5",
                            "STATUS (O/S/C): O"})
    EXPECT_TRUE(has(t, shown)) << shown << "\n" << t;
}

// While the terminal is smaller than 80 x 25 nobody sees what a key would
// do, so no key is acted on (D and Y would delete the shown record; Esc and
// F3 would leave); when the size comes back, so does the screen as it was.
TEST_F(ZelInTerminal, ATooSmallTerminalTakesNoKeysAndTheScreenComesBack) {
  Pane pane(home_, 80, 25, command());
  ASSERT_NO_FATAL_FAILURE(open_entry(pane));
  std::string before;
  ASSERT_NO_FATAL_FAILURE(find_customer(pane, "10106", &before));
  ASSERT_TRUE(has(before, "PAUL MORGAN")) << before;

  pane.resize(60, 20);
  std::string t = pane.wait_for("zel needs a terminal");
  ASSERT_TRUE(has(t, "zel needs a terminal of at least 80 x 25")) << t;
  pane.literal("D");
  pane.literal("Y");
  pane.keys("Escape");
  pane.keys("F3");
  EXPECT_TRUE(has(pane.text(), "zel needs a terminal")) << pane.text();
  // However late zel reads the keys typed while the notice shows (here it
  // is stopped from the moment it waits after the notice until the size is
  // back), they are not acted on.
  pane.resize(70, 20);
  ASSERT_TRUE(has(pane.wait_for("this one is 70 x 20"), "this one is 70 x 20"));
  const pid_t zel = zel_pid(home_.path() / "home");
  ASSERT_GT(zel, 0);
  ::kill(zel, SIGSTOP);
  pane.literal("D");
  pane.resize(80, 25);
  const bool resized = wait_until([&] { return pane.terminal_size() == "80 x 25"; });
  ::kill(zel, SIGCONT);
  ASSERT_TRUE(resized) << pane.terminal_size();
  t = pane.wait_for([&](const std::string& s) { return s == before; });
  EXPECT_EQ(t, before);
  // Keys are taken in turn: had the D been taken, F would answer its
  // question instead of being the next choice.
  pane.literal("F");
  t = pane.wait_for("ENTER => F");
  ASSERT_TRUE(has(t, "ENTER => F")) << t;
  pane.literal("10106");
  ASSERT_EQ(pane.wait_for([&](const std::string& s) { return s == before; }), before);

  // The record is still there when zel ends.
  pane.literal("E");
  ASSERT_TRUE(has(pane.wait_for("CONTAINS"), "CONTAINS"));
  pane.keys("Enter");
  ASSERT_TRUE(has(pane.wait_for("5. END"), "5. END"));
  pane.literal("5");
  ASSERT_TRUE(has(pane.wait_for("8. END"), "8. END"));
  pane.literal("8");
  t = pane.wait_for("exit status 0");
  EXPECT_TRUE(has(t, "exit status 0")) << t;
  EXPECT_NE(file_text(home_.path() / "home" / "B" / "CUST.IND").find("10106"), std::string::npos);
}

}  // namespace
}  // namespace zel
