// The first report on the demo home, in one process with every program:
// the top menu's ad hoc report leads to the report dialogs of the chosen
// view, and what the user sets there reaches ZELORDER in the common state.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "outside/programs.h"
#include "platform/key_script.h"
#include "shared/state/host.h"
#include "temp_home.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

// Stands in for ZELORDER: keeps the common state as it arrived.
class Receiver : public Program {
 public:
  Receiver(CommonState* out, bool* reached, std::string* screen) : out_(out), reached_(reached), screen_(screen) {}
  void run(Host& host) override {
    *out_ = host.state();
    *reached_ = host.files().is_open(1) && host.files().is_open(2) && host.files().is_open(3);
    *screen_ = host.screen().as_text();
    host.end(0);
  }

 private:
  CommonState* out_;
  bool* reached_;
  std::string* screen_;
};

class FirstReport : public ::testing::Test {
 protected:
  void SetUp() override { fs::copy(ZEL_DEMO_DIR, home_.path() / "home", fs::copy_options::recursive); }

  void run(const std::string& keys) {
    Machine machine(Drives(home_.path() / "home"), std::make_unique<KeyScript>(parse_key_script(keys), nullptr));
    Host host(machine);
    register_programs(host);
    host.add_program("ZELORDER", [this] { return std::make_unique<Receiver>(&st_, &files_open_, &screen_); });
    ASSERT_EQ(host.run("ZELTOP"), 0);
  }

  TempHome home_;
  CommonState st_;
  bool files_open_ = false;
  std::string screen_;
};

// Top menu 3, ORDERS LIST: a sort by customer with a break on it and the
// amount descending, a column heading and a report heading, four more
// fields chosen, and the list on the screen.
TEST_F(FirstReport, AdHocReportOnOrdersReachesZelorderWithTheSettings) {
  run("demo{ENTER}3"
      "4{ENTER}"
      "S2{ENTER}B5{ENTER}DR"
      "L2{ENTER}CCUSTOMER{DEL}{DEL}{DEL}{DEL}{DEL}{ENTER}HORDERS BY CUSTOMER{ENTER}R"
      "1{ENTER}3{ENTER}4{ENTER}5{ENTER}"
      "OD");
  ASSERT_TRUE(files_open_);
  EXPECT_NE(screen_.find("ORDERS LIST"), std::string::npos);
  EXPECT_EQ(st_.run_mode, 1);
  EXPECT_EQ(st_.return_code, 2);
  EXPECT_EQ(st_.sort_spec(1, 1), 2);
  EXPECT_EQ(st_.sort_spec(1, 3), 5);
  EXPECT_EQ(st_.sort_spec(2, 1), -5);
  EXPECT_EQ(st_.sort_spec(2, 3), 10);
  EXPECT_EQ(st_.sort_spec(3, 1), 0);
  EXPECT_EQ(st_.sort_key_len, 5 + 10 + 3);  // the amount is numeric
  ASSERT_EQ(st_.break_count, 1);
  EXPECT_EQ(st_.break_spec(1, 1), 2);
  EXPECT_EQ(st_.break_spec(1, 2), 1);
  EXPECT_EQ(st_.break_spec(1, 3), 5);
  EXPECT_EQ(st_.break_spec(1, 4), 0);
  EXPECT_EQ(st_.sort_done, 0);
  EXPECT_EQ(st_.fields_selected, 1);
  for (int f = 1; f <= 6; ++f) EXPECT_EQ(st_.field_selected(f), f <= 5 ? 1 : 0) << f;
  EXPECT_EQ(st_.field_heading(2), "CUSTOMER");
  EXPECT_EQ(st_.field_stmt(st_.max_fields + 1).substr(0, 19), "ORDERS BY CUSTOMER_");
  EXPECT_EQ(st_.field_width(5), 10);
  EXPECT_EQ(st_.field_attr(17, 5), 4) << st_.field_stmt(5);  // the amount is summed
}

}  // namespace
}  // namespace zel
