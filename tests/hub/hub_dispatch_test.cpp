// ZELHUB's dispatch on the state code it is started with, in one process:
// the programs it hands over to are stand-ins that record the hand-over and
// act as the real ones would.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "hub/hub.h"
#include "outside/zeltop.h"
#include "shared/views/adm_record.h"
#include "shared/state/convert.h"
#include "shared/views/screen_file.h"
#include "platform/key_script.h"
#include "shared/state/host.h"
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

using Action = std::function<void(Host&)>;

class HubDispatch : public ::testing::Test {
 protected:
  HubDispatch() {
    fs::copy(ZEL_DEMO_DIR, home_.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }

  // Runs ZELHUB from `state_code` with the keys; the other programs are
  // stand-ins that run their action (if any) and end zel. Returns the names
  // of the programs started, in order. Every {SNAP} of the keys keeps a
  // copy of the screen in snaps_.
  std::vector<std::string> run(int state_code, const std::string& keys,
                               const std::function<void(CommonState&)>& prepare = {},
                               const std::map<std::string, Action>& actions = {}) {
    snaps_.clear();
    machine_ = std::make_unique<Machine>(
        Drives(home_.path()),
        std::make_unique<KeyScript>(parse_key_script(keys), [this](const Screen& s) { snaps_.push_back(s); }));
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
    for (const char* name : {"ZELTOP", "ZELASK", "ZELJOBS", "ZELENTRY"}) {
      auto found = actions.find(name);
      Action action = found == actions.end() ? Action{} : found->second;
      host.add_program(name, [&started, name, action] {
        started.push_back(name);
        return std::make_unique<StandIn>([action](Host& h) {
          if (action) action(h);
          h.end(0);
        });
      });
    }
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
  void write(const std::string& file, const std::string& bytes) {
    std::ofstream(home_.path() / file, std::ios::binary | std::ios::trunc) << bytes;
  }

  TempHome home_;
  std::unique_ptr<Machine> machine_;
  std::vector<Screen> snaps_;
  int state_ = 0;
  int return_code_ = 0;
};

bool shows(const std::string& screen, const std::string& text) { return screen.find(text) != std::string::npos; }
bool shows(const Screen& screen, const std::string& text) { return shows(screen.as_text(), text); }

// The slots of the view's index, log and data files are all open.
bool view_files_open(Host& h) { return h.files().is_open(1) && h.files().is_open(2) && h.files().is_open(3); }

TEST_F(HubDispatch, AFreshStartHandsToZeltopWithoutDrawing) {
  EXPECT_EQ(run(-1, ""), (std::vector<std::string>{"ZELHUB", "ZELTOP"}));
  EXPECT_EQ(screen().find_first_not_of(" \n"), std::string::npos);
}

TEST_F(HubDispatch, DataEntryIsHandedToZelentryAndEndedWithTheRecordCount) {
  const std::string ctl = bytes(home_.path() / "B" / "CUST.CTL");
  // ZELENTRY leaves at once with code 110, as the user ending data entry.
  auto entry = [](Host& h) {
    EXPECT_EQ(h.state().state_code, 0);
    EXPECT_TRUE(view_files_open(h));
    h.state().state_code = 110;
    h.state().return_code = 7;
    h.start("C:ZELHUB");
  };
  std::vector<std::string> started = run(200, "cust{ENTER}1 5", {}, {{"ZELENTRY", entry}});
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
  std::vector<std::string> started = run(200, "cust{ENTER}1", {}, {{"ZELENTRY", entry}});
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


// A control file that records another key length than the screen's key
// field: the view is rejected and the user is back where the view was
// chosen.
TEST_F(HubDispatch, ARejectedViewReturnsToThePromptOrTheMenu) {
  struct Case { const char* keys; const char* back_at; };
  for (Case c : {Case{"cust{ENTER}{SNAP} ", "ENTER SCREEN NAME =>CUST____"},
                 Case{"S{ENTER}1{SNAP} ", "SELECTION MENU"}}) {
    write("B/CUST.SCR", "3,4,6,1,2,2,0,0,1,1,0,0,0,0,0,0,\"KEY: \"\r\n\"\",\"\",\"\"\r\n");
    EXPECT_EQ(run(200, c.keys), (std::vector<std::string>{"ZELHUB", "ZELHUB", "(keys used up)"})) << c.keys;
    ASSERT_EQ(snaps_.size(), 1u);
    EXPECT_TRUE(shows(snaps_[0], "97-SCREEN B:CUST MUST BE CORRECTED, PRESS ANY KEY TO PROCEED")) << c.keys;
    EXPECT_TRUE(shows(screen(), c.back_at)) << c.keys << "\n" << screen();
  }
}

// Choices the menu does not take are asked again; only 5 then leaves.
TEST_F(HubDispatch, RefusedMenuOptionsAskAgain) {
  struct Case {
    const char* name;
    std::function<void(CommonState&)> prepare;
    const char* ctl;  // the control file, when it is replaced
    const char* keys;
    std::vector<std::string> started;
    int return_code = 0;  // what ZELASK is asked to do: 7 multi record update, 2 report
  };
  const Case cases[] = {
      {"option level 1 hides the multi record update", [](CommonState& st) { st.run_options(10) = 1; }, nullptr,
       "cust{ENTER}{SNAP}25", {"ZELHUB", "ZELTOP"}},
      {"option level 2 offers it", [](CommonState& st) { st.run_options(10) = 2; }, nullptr, "cust{ENTER}{SNAP}2",
       {"ZELHUB", "ZELASK"}, 7},
      // The header of a file set whose records were all deleted (the data
      // file keeps their bytes, the note 04 waits for the blank).
      {"no report on a view without records", {}, " 5  0  0  40  1  0 \r\n", "cust{ENTER} {SNAP}35",
       {"ZELHUB", "ZELTOP"}},
      {"browse only: no multi record update, but a report",
       [](CommonState& st) { st.start_access = "VIEW"; }, nullptr, "cust{ENTER}{SNAP}23", {"ZELHUB", "ZELASK"}, 2},
  };
  const std::string ctl = bytes(home_.path() / "B" / "CUST.CTL");
  for (const Case& c : cases) {
    write("B/CUST.CTL", c.ctl ? c.ctl : ctl);
    EXPECT_EQ(run(200, c.keys, c.prepare), c.started) << c.name;
    EXPECT_EQ(return_code_, c.return_code) << c.name;
    ASSERT_EQ(snaps_.size(), 1u) << c.name;
    const bool offered = shows(snaps_[0], "│2. MULTI RECORD UPDATE (w/report)  │");
    EXPECT_EQ(offered, std::string(c.name) != "option level 1 hides the multi record update") << c.name;
  }
}

// ZELENTRY closes the view's files before it hands back after a multi
// record update (104) or without a task (0); the next data entry gets them
// open again.
TEST_F(HubDispatch, FilesClosedByZelentryAreOpenedAgain) {
  for (int code : {104, 0}) {
    int entries = 0;
    auto entry = [&entries, code](Host& h) {
      EXPECT_TRUE(view_files_open(h)) << code << " start " << entries;
      if (++entries > 1) return;
      h.files().close_all();
      h.state().state_code = static_cast<std::int16_t>(code);
      h.state().return_code = 1;
      h.start("C:ZELHUB");
    };
    EXPECT_EQ(run(200, "cust{ENTER}11", {}, {{"ZELENTRY", entry}}),
              (std::vector<std::string>{"ZELHUB", "ZELENTRY", "ZELHUB", "ZELENTRY"}))
        << code;
  }
}

// A procedure step on a view without records cannot be reported on: the
// menu asks instead of handing over.
TEST_F(HubDispatch, AProcedureStepWithoutRecordsAsksAtTheMenu) {
  auto step = [](CommonState& st) {
    st.run_options(7) = 1;
    st.proc_step = 1;
    st.proc_step_count = 1;
    set_view_names(st, 'B', "CUST");
    st.dat_reclen = 80;
    st.ind_len = 5;
    st.key_len = 5;
    st.ctl_key_len = 5;
    st.group_capacity = 40;
    st.next_id = 1;
  };
  EXPECT_EQ(run(0, "{SNAP}5", step), (std::vector<std::string>{"ZELHUB", "ZELTOP"}));
  ASSERT_EQ(snaps_.size(), 1u);
  EXPECT_TRUE(shows(snaps_[0], "│5. END                             │"));
}

// A single file report left with F3 in ZELASK comes back to ZELASK, which
// finds the view's files open again.
TEST_F(HubDispatch, ASingleFileReportReopensTheViewsFilesAfterF3) {
  int asked = 0;
  auto ask = [&asked](Host& h) {
    EXPECT_TRUE(view_files_open(h)) << "start " << asked;
    if (++asked > 1) return;
    h.state().state_code = 105;
    h.state().return_code = 7;
    h.start("C:ZELHUB");
  };
  auto single = [](CommonState& st) { st.run_options(1) = 1; };
  EXPECT_EQ(run(200, "cust{ENTER}", single, {{"ZELASK", ask}}),
            (std::vector<std::string>{"ZELHUB", "ZELASK", "ZELHUB", "ZELASK"}));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(return_code_, 2);
}

// Two report procedures: PROC1 names two views whose screens are empty,
// PROC2 one sound view. Each run ends with the list of its failed steps and
// the menu of report procedures.
TEST_F(HubDispatch, ReportProcedureStepsAreListedWhenTheyFail) {
  std::string adm;
  for (const char* v : {"CUST", "P1", "P2"})
    adm += untie_adm_record({std::string("B:") + v, std::string("B:") + v, "DEMO", "AL", "KEY", int16_bytes(5), v});
  for (const char* v : {"PROC1", "PROC2"})
    adm += untie_adm_record({std::string("B:") + v, std::string("B:") + v, "DEMO", "PC", "", int16_bytes(0),
                             std::string("PROCEDURE ") + v});
  write("C/SCREEN.ADM", adm);
  write("B/P1.SCR", "");
  write("B/P2.SCR", "");
  write("B/PROC1.PRC", "\"B:P1\",\"          \",\"\",\"M\"\r\n\"B:P2\",\"B:TAB1    \",\"\",\"M\"\r\n");
  write("B/PROC2.PRC", "\"B:CUST\",\"          \",\"\",\"M\"\r\n");
  // The report of a step ends in ZELPRINT, which passes on to the next step.
  auto ask = [](Host& h) {
    EXPECT_TRUE(view_files_open(h));
    EXPECT_EQ(h.state().return_code, 9);
    ++h.state().proc_step;
    h.start("C:ZELHUB");
  };
  auto procedures = [](CommonState& st) {
    st.run_options(1) = 1;
    st.run_options(10) = 4;
  };
  EXPECT_EQ(run(200, "%{ENTER}{SNAP}1{SNAP} {SNAP}2{SNAP} {SNAP}E", procedures, {{"ZELASK", ask}}),
            (std::vector<std::string>{"ZELHUB", "ZELASK", "ZELHUB", "ZELTOP"}));
  ASSERT_EQ(snaps_.size(), 5u);
  EXPECT_TRUE(shows(snaps_[0], "REPORT PROCEDURES"));
  EXPECT_TRUE(shows(snaps_[1], "VIEW B:P1 IN PROCEDURE B:PROC1 IS INCORRECT")) << snaps_[1].as_text();
  EXPECT_TRUE(shows(snaps_[1], "VIEW B:P2 USING TABLE=B:TAB1     IN PROCEDURE B:PROC1 IS INCORRECT"));
  EXPECT_TRUE(shows(snaps_[2], "REPORT PROCEDURES"));
  EXPECT_FALSE(shows(snaps_[3], "IS INCORRECT")) << snaps_[3].as_text();  // PROC2's step did not fail
  EXPECT_TRUE(shows(snaps_[4], "REPORT PROCEDURES")) << snaps_[4].as_text();
  EXPECT_TRUE(shows(snaps_[4], "PROCEDURE PROC2"));
}

// A report view chosen for an ad hoc report goes to ZELJOBS; with the
// programs on several diskettes the user is asked for the third first.
TEST_F(HubDispatch, AReportViewIsHandedToZeljobs) {
  write("C/SCREEN.ADM", untie_adm_record({"B:CUST", "B:CUST", "DEMO", "DB", "", int16_bytes(0), "SALES REPORT"}));
  int ro9 = 0, state = 0;
  auto jobs = [&](Host& h) {
    ro9 = h.state().run_options(9);
    state = h.state().state_code;
  };
  auto report = [](CommonState& st) {
    st.run_options(9) = 12;
    st.disk_setup = "MULTI ";
  };
  EXPECT_EQ(run(200, "1{SNAP} ", report, {{"ZELJOBS", jobs}}), (std::vector<std::string>{"ZELHUB", "ZELJOBS"}));
  EXPECT_EQ(state, 6);
  EXPECT_EQ(ro9, 22);
  ASSERT_EQ(snaps_.size(), 1u);
  EXPECT_TRUE(shows(snaps_[0], "INSERT DISKETTE #3 IN DRIVE C:, PRESS ANY KEY TO PROCEED")) << snaps_[0].as_text();
}

// The disk space test writes and removes its scratch file; a diskette
// with room gives no warning and data entry goes on.
TEST_F(HubDispatch, TheDiskSpaceTestLeavesNoFileBehind) {
  auto multi = [](CommonState& st) { st.disk_setup = "MULTI "; };
  EXPECT_EQ(run(200, "cust{ENTER}{SNAP}1", multi), (std::vector<std::string>{"ZELHUB", "ZELENTRY"}));
  ASSERT_EQ(snaps_.size(), 1u);
  EXPECT_FALSE(shows(snaps_[0], "26-WARNING"));
  EXPECT_TRUE(shows(snaps_[0], "│1. RECORD ENTRY & UPDATE (w/report)│"));
  EXPECT_FALSE(fs::exists(home_.path() / "B" / "CUST.DMY"));
}

TEST_F(HubDispatch, ColoursOfThePromptAndTheMenus) {
  EXPECT_EQ(run(200, "{SNAP}L{ENTER}{SNAP}S{ENTER}{SNAP}3{SNAP}5"), (std::vector<std::string>{"ZELHUB", "ZELTOP"}));
  ASSERT_EQ(snaps_.size(), 4u);
  auto at = [](const Screen& s, const std::string& text, int row, int offset = 0) {
    const auto col = s.row_text(row).find(text);
    EXPECT_NE(col, std::string::npos) << text;
    return s.at(row, static_cast<int>(col) + 1 + offset).colour;
  };
  const Colour white_on_blue{7, 1}, white_on_red{7, 4}, white_on_brown{7, 6}, light_blue{9, 0};
  EXPECT_EQ(at(snaps_[0], "ENTER SCREEN NAME =>", 22), white_on_blue);
  EXPECT_EQ(at(snaps_[1], "LIST OF EXISTING NAMES", 3), light_blue);
  EXPECT_EQ(at(snaps_[2], "SELECTION MENU", 4), light_blue);
  // The box's left part is blue and its right part red, its borders too.
  EXPECT_EQ(snaps_[2].at(5, 20).colour, white_on_blue);
  EXPECT_EQ(snaps_[2].at(5, 60).colour, white_on_red);
  EXPECT_EQ(snaps_[2].at(6, 60).colour, white_on_red);
  EXPECT_EQ(at(snaps_[3], " DATA ENTRY AND AD_HOC REPORT ", 7, 1), light_blue);
  EXPECT_EQ(at(snaps_[3], "1. RECORD ENTRY", 11), white_on_brown);
}

}  // namespace
}  // namespace zel
