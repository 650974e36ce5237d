// The demo's saved table, as a newcomer uses it: the ad hoc report of
// ORDERS, G and the table's name (or S and the name list), and the report
// settings it keeps reach ZELORDER.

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
  explicit Receiver(CommonState* out) : out_(out) {}
  void run(Host& host) override {
    *out_ = host.state();
    host.end(0);
  }

 private:
  CommonState* out_;
};

class DemoTable : public ::testing::Test {
 protected:
  void SetUp() override { fs::copy(ZEL_DEMO_DIR, home_.path() / "home", fs::copy_options::recursive); }

  void run(const std::string& keys) {
    Machine machine(Drives(home_.path() / "home"), std::make_unique<KeyScript>(parse_key_script(keys), nullptr));
    Host host(machine);
    register_programs(host);
    host.add_program("ZELORDER", [this] { return std::make_unique<Receiver>(&st_); });
    ASSERT_EQ(host.run("ZELTOP"), 0);
  }

  void expect_ordstat() {
    EXPECT_EQ(st_.sel_name, "B:ORDSTAT.SEL");
    EXPECT_EQ(st_.sort_spec(1, 1), 9);  // status, then order number
    EXPECT_EQ(st_.sort_spec(2, 1), 1);
    EXPECT_EQ(st_.sort_spec(3, 1), 0);
    ASSERT_EQ(st_.break_count, 1);
    EXPECT_EQ(st_.break_spec(1, 1), 9);
    EXPECT_EQ(st_.field_attr(16, st_.max_fields + 1), 1);  // detail lines with group totals
    EXPECT_EQ(st_.field_attr(17, 8), 1);                    // the amount summed
    EXPECT_EQ(st_.field_attr(17, 7), 8);                    // the unit price averaged
    EXPECT_EQ(st_.field_selected(2), 0);
    EXPECT_EQ(st_.field_selected(9), 1);
    EXPECT_EQ(st_.field_stmt(st_.max_fields + 1).substr(0, 29), "ORDERS BY STATUS WITH TOTALS_");
    EXPECT_EQ(st_.run_mode, 1);
  }

  TempHome home_;
  CommonState st_;
};

TEST_F(DemoTable, LoadedByName) {
  run("demo{ENTER}3" "3{ENTER}" "GORDSTAT{ENTER}" "OD");
  expect_ordstat();
}

TEST_F(DemoTable, PickedFromTheNameList) {
  run("demo{ENTER}3" "3{ENTER}" "GS{DEL}{DEL}{DEL}{DEL}{DEL}{ENTER}{ENTER}" "OD");
  expect_ordstat();
}

}  // namespace
}  // namespace zel
