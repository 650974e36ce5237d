#include "outside/zeltop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "demo_files.h"
#include "outside/config_text.h"
#include "outside/jobs/zeljobs.h"
#include "test_host.h"

namespace zel {
namespace {

// Records what a program found in the common state when it started, then
// ends zel with status 42.
struct Seen {
  std::string program;
  int state_code = 0;
  int single_file = 0;
  int procedure = 0;
  int activity = 0;
  int return_code = 0;
  int jobs_step = 0;  // the step ZELJOBS has out
};

class Recorder : public Program {
 public:
  explicit Recorder(Seen& seen) : seen_(seen) {}
  void run(Host& host) override {
    CommonState& st = host.state();
    seen_ = {host.running(),  st.state_code,   st.run_options(1),
             st.run_options(7), st.run_options(9), st.return_code, st.run_options(kJobsStepOption)};
    host.end(42);
  }

 private:
  Seen& seen_;
};

void register_top(Host& host, Seen& seen) {
  host.add_program("ZELTOP", make_zeltop);
  for (const char* name : {"ZELHUB", "ZELORDER", "ZELTOOLS"})
    host.add_program(name, [&seen] { return std::make_unique<Recorder>(seen); });
}

TEST(ZelTop, EachChoiceStartsItsProgramWithTheRunOptionsItReads) {
  const struct {
    char key;
    Seen expected;
  } cases[] = {
      {'1', {"ZELHUB", 200, 0, 0, 0, 0}},  {'2', {"ZELHUB", 200, 0, 0, 11, 0}},
      {'3', {"ZELHUB", 200, 1, 0, 12, 0}}, {'4', {"ZELHUB", 200, 1, 0, 13, 0}},
      {'5', {"ZELHUB", 200, 1, 0, 0, 0}},  {'6', {"ZELORDER", 1, 0, 0, 0, 0}},
      {'7', {"ZELTOOLS", -1, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    // A filled state, as a program hands back to ZELTOP: no access name is
    // asked, and what the last run left is reset. A key that is no choice
    // is passed over.
    TestHost t(std::string("x9{F3}") + c.key);
    t.state().start_access = "ABCD";
    t.state().run_options(1) = 1;
    t.state().run_options(7) = 2;
    t.state().run_options(9) = 23;
    t.state().run_options(kJobsStepOption) = 2;  // a procedure of ZELJOBS broken off
    t.state().return_code = 7;
    t.state().state_code = 103;
    Seen seen;
    register_top(t.host(), seen);
    ASSERT_EQ(t.host().run("ZELTOP"), 42) << c.key;
    EXPECT_EQ(seen.program, c.expected.program) << c.key;
    EXPECT_EQ(seen.state_code, c.expected.state_code) << c.key;
    EXPECT_EQ(seen.single_file, c.expected.single_file) << c.key;
    EXPECT_EQ(seen.procedure, 0) << c.key;
    EXPECT_EQ(seen.activity, c.expected.activity) << c.key;
    EXPECT_EQ(seen.return_code, 0) << c.key;
    EXPECT_EQ(seen.jobs_step, 0) << c.key;
  }
}

TEST(ZelTop, EightEndsZel) {
  TestHost t("8");
  Seen seen;
  register_top(t.host(), seen);
  EXPECT_EQ(t.host().run("ZELTOP"), 0);
  EXPECT_EQ(seen.program, "");
  EXPECT_NE(t.row(15).find("8. END"), std::string::npos);
}

// A home with the demo's start-up files (one of them changed or left out).
class FreshHome : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* f : {"zel.cfg", "menu-items.txt"}) write(f, demo_file(f));
  }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(home_.path() / name, std::ios::binary) << text;
  }
  int run(const std::string& keys) {
    snaps_.clear();
    Machine m(Drives(home_.path()), std::make_unique<KeyScript>(parse_key_script(keys), [this](const Screen& s) {
                snaps_.push_back(s.as_text());
              }));
    Host h(m);
    register_top(h, seen_);
    int status = h.run("ZELTOP");
    state_ = h.state();
    b_dir_ = h.drives().drive_dir('B');
    screen_ = m.screen.as_text();
    return status;
  }
  TempHome home_;
  Seen seen_;
  CommonState state_;
  std::filesystem::path b_dir_;
  std::string screen_;
  std::vector<std::string> snaps_;
};

TEST_F(FreshHome, FirstStartFillsTheStateAndAsksTheAccessName) {
  write("zel.cfg", demo_file("zel.cfg") + "drive(B) = data/b\n");
  // Enter on the untouched area asks again; "ab" and Enter give "AB  ".
  EXPECT_EQ(run("{ENTER}ab{ENTER}2"), 42);
  EXPECT_EQ(state_.start_access, "AB  ");
  EXPECT_EQ(state_.access_name, "AB  ");
  EXPECT_EQ(state_.msg_row, 22);
  EXPECT_EQ(state_.text_table(2, 8), "ADD RECORDS");
  EXPECT_FLOAT_EQ(state_.width_factor, 1.0f);
  EXPECT_EQ(b_dir_, home_.path() / "data/b");
  EXPECT_EQ(seen_.program, "ZELHUB");
  EXPECT_EQ(seen_.activity, 11);
}

TEST_F(FreshHome, TheTopicIndexComesFromTheHelpFile) {
  EXPECT_EQ(run("{F3}"), 0);
  EXPECT_EQ(state_.help_available, 0);  // no help file in this home: no help

  std::filesystem::create_directories(home_.path() / "C");
  std::filesystem::copy_file(std::filesystem::path(ZEL_BINARY).parent_path() / "demo" / "C" / "ZELHELP.HLP",
                             home_.path() / "C" / "ZELHELP.HLP");
  // F4 at the top menu shows the contents; leaving help draws the menu again.
  EXPECT_EQ(run("abcd{F4}{SNAP}{F3}{SNAP}8"), 0);
  EXPECT_EQ(state_.help_available, 21);
  EXPECT_GT(state_.help_info(2), 1);
  EXPECT_EQ(state_.help_key(1), "0.00.1");
  EXPECT_FALSE(state_.help_last_key.empty());
  ASSERT_EQ(snaps_.size(), 2u);
  EXPECT_NE(snaps_[0].find("TABLE OF CONTENTS"), std::string::npos);
  EXPECT_NE(snaps_[1].find("OPTION =>_"), std::string::npos);
}

TEST_F(FreshHome, FunctionKeysAtTheAccessNameLeaveZel) {
  EXPECT_EQ(run("{F3}"), 0);
  EXPECT_NE(screen_.find("ENTER ACCESS NAME =>____"), std::string::npos);
}

TEST_F(FreshHome, MissingOrDamagedFilesNameThemselves) {
  std::filesystem::remove(home_.path() / "menu-items.txt");
  EXPECT_THROW(
      {
        try {
          run("");
        } catch (const ConfigError& e) {
          EXPECT_EQ(std::string(e.what()), "menu-items.txt: cannot read " + (home_.path() / "menu-items.txt").string());
          throw;
        }
      },
      ConfigError);
  std::filesystem::remove(home_.path() / "zel.cfg");
  EXPECT_THROW(run(""), ConfigError);
}

}  // namespace
}  // namespace zel
