// ZELHUB's dispatch on the state code it is started with, in one process:
// the programs it hands over to are stand-ins that record the hand-over and
// act as the real ones would.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "hub/hub.h"
#include "outside/zeltop.h"
#include "platform/key_script.h"
#include "shared/host.h"
#include "temp_home.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

// A program that runs an action: it records its start and hands on.
class StandIn : public Program {
 public:
  explicit StandIn(std::function<void(Host&)> action) : action_(std::move(action)) {}
  void run(Host& host) override { action_(host); }

 private:
  std::function<void(Host&)> action_;
};

std::string bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class HubDispatch : public ::testing::Test {
 protected:
  HubDispatch() {
    fs::copy(ZEL_DEMO_DIR, home_.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }

  // Runs ZELHUB from `state_code` with the keys; the stand-ins note where
  // control went. Returns the names of the programs started, in order.
  std::vector<std::string> run(int state_code, const std::string& keys,
                               const std::function<void(CommonState&)>& prepare = {},
                               const std::function<void(Host&)>& entry = {}) {
    machine_ = std::make_unique<Machine>(Drives(home_.path()), std::make_unique<KeyScript>(parse_key_script(keys), nullptr));
    Host host(*machine_);
    fill_common_state(host);
    host.state().start_access = "DEMO";
    host.state().state_code = static_cast<std::int16_t>(state_code);
    if (prepare) prepare(host.state());
    std::vector<std::string> started;
    host.add_program("ZELHUB", [&] {
      started.push_back("ZELHUB");
      return std::make_unique<Hub>();
    });
    for (const char* name : {"ZELTOP", "ZELASK", "ZELJOBS"}) {
      host.add_program(name, [&started, name] {
        started.push_back(name);
        return std::make_unique<StandIn>([](Host& h) { h.end(0); });
      });
    }
    host.add_program("ZELENTRY", [&] {
      started.push_back("ZELENTRY");
      return std::make_unique<StandIn>([&](Host& h) {
        if (!entry) h.end(0);
        entry(h);
      });
    });
    try {
      host.run("ZELHUB");
    } catch (const KeysExhausted&) {
      started.push_back("(keys used up)");
    }
    state_ = host.state().state_code;
    return_code_ = host.state().return_code;
    return started;
  }

  std::string screen() const { return machine_->screen.as_text(); }

  TempHome home_;
  std::unique_ptr<Machine> machine_;
  int state_ = 0;
  int return_code_ = 0;
};

TEST_F(HubDispatch, AFreshStartHandsToZeltopWithoutDrawing) {
  EXPECT_EQ(run(-1, ""), (std::vector<std::string>{"ZELHUB", "ZELTOP"}));
  EXPECT_EQ(screen().find_first_not_of(" \n"), std::string::npos);
}

TEST_F(HubDispatch, DataEntryIsHandedToZelentryAndEndedWithTheRecordCount) {
  const std::string ctl = bytes(home_.path() / "B" / "CUST.CTL");
  // ZELENTRY leaves at once with code 110, as the user ending data entry.
  auto entry = [](Host& h) {
    EXPECT_EQ(h.state().state_code, 0);
    EXPECT_TRUE(h.files().is_open(1) && h.files().is_open(2) && h.files().is_open(3));
    h.state().state_code = 110;
    h.state().return_code = 7;
    h.start("C:ZELHUB");
  };
  std::vector<std::string> started = run(200, "cust{ENTER}1 5", {}, entry);
  EXPECT_EQ(started, (std::vector<std::string>{"ZELHUB", "ZELENTRY", "ZELHUB", "ZELTOP"}));
  EXPECT_EQ(bytes(home_.path() / "B" / "CUST.CTL"), ctl);  // nothing changed: not rewritten
}

TEST_F(HubDispatch, EndingDataEntryShowsTheCountAndRewritesAChangedControlFile) {
  auto entry = [](Host& h) {
    h.state().state_code = 110;
    h.state().ctl_dirty = 1;
    h.state().return_code = 7;
    h.start("C:ZELHUB");
  };
  std::vector<std::string> started = run(200, "cust{ENTER}1", {}, entry);
  EXPECT_EQ(started.back(), "(keys used up)");
  EXPECT_NE(screen().find("B:CUST CONTAINS  30  RECORDS, PRESS ANY KEY TO PROCEED"), std::string::npos) << screen();
  std::string ctl = bytes(home_.path() / "B" / "CUST.CTL");
  EXPECT_EQ(ctl.substr(0, ctl.find('\r')), " 5  30  1  40  31  30 ");
}

TEST_F(HubDispatch, ADirectActivityGoesFromTheSelectionMenuStraightToDataEntry) {
  auto direct = [](CommonState& st) { st.run_options(9) = 11; };
  EXPECT_EQ(run(200, "3", direct), (std::vector<std::string>{"ZELHUB", "ZELENTRY"}));
  EXPECT_NE(screen().find("*** DATA ENTRY ***"), std::string::npos);
}

TEST_F(HubDispatch, ReturnFromAReportWithASingleFileReportEndsAtZeltop) {
  auto single = [](CommonState& st) {
    st.run_options(1) = 1;
    st.activity = 0;
  };
  EXPECT_EQ(run(103, "", single), (std::vector<std::string>{"ZELHUB", "ZELTOP"}));
  EXPECT_EQ(return_code_, 7);
}

TEST_F(HubDispatch, ReportsNeedRecordsAndGoToZelask) {
  EXPECT_EQ(run(200, "orders{ENTER}3"), (std::vector<std::string>{"ZELHUB", "ZELASK"}));
  EXPECT_EQ(state_, 0);
  EXPECT_EQ(return_code_, 2);
}

}  // namespace
}  // namespace zel
