// ZELASK called for output: the report-mode start, the options menu of
// report mode, the output menu, the report type and cancel menus, the
// resume dispatch and report procedure steps.

#include <array>

#include "ask_fixture.h"

namespace zel {
namespace {

constexpr int kStatusRow = 21;

bool has(const Screen& s, const std::string& text) { return s.as_text().find(text) != std::string::npos; }

// From the options menu (where report mode starts) to the output menu and
// out to ZELORDER, which gets the state code ZELASK was started with.
TEST_F(AskSession, OutputMenuHandsTheReportToZelorder) {
  const struct {
    const char* keys;
    int run_mode;
    float width;
  } cases[] = {{"OV", 1, 1.0F}, {"OP", 2, 1.0F}, {"OW", 2, 1.65F}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    snaps.clear();
    state().browse_pos = 9;
    state().key_op = 3;
    state().options_shown = 0;
    run(3, 2, std::string("{SNAP}") + c.keys);
    EXPECT_TRUE(has(snaps[0], "FIELD_NUMBER"));
    EXPECT_TRUE(has(snaps[0], "O-OUTPUT MENU"));
    EXPECT_EQ(landed.program, "ZELORDER");
    EXPECT_EQ(landed.state_code, 3);
    EXPECT_EQ(landed.return_code, 2);
    EXPECT_EQ(landed.run_mode, c.run_mode);
    EXPECT_FLOAT_EQ(state().width_factor, c.width);
    EXPECT_EQ(state().browse_pos, 1);
    EXPECT_EQ(state().key_op, 0);
    // No field was chosen: every usable field is output.
    const std::array<int, 5> all = {1, 1, 0, 0, 1};
    for (int f = 1; f <= 5; ++f) EXPECT_EQ(state().field_selected(f), all[static_cast<std::size_t>(f - 1)]) << f;
  }
}

TEST_F(AskSession, ChosenFieldsAreKeptForTheReport) {
  run(0, 2, "5{ENTER}{SNAP}OV");
  EXPECT_EQ(snaps[0].at(7, 4).colour, (Colour{9, 0}));
  EXPECT_EQ(landed.program, "ZELORDER");
  EXPECT_EQ(state().field_selected(1), 0);
  EXPECT_EQ(state().field_selected(5), 1);
  EXPECT_EQ(state().fields_selected, 1);
}

TEST_F(AskSession, OutputMenuShowsAndSetsTheReportType) {
  run(0, 2, "O{SNAP}R{SNAP}U{SNAP}{F3}");
  ASSERT_EQ(snaps.size(), 3u);
  EXPECT_EQ(row(snaps[0], kStatusRow).substr(1, 12), " LINES ONLY ");
  EXPECT_TRUE(has(snaps[0], "F-FORM"));
  EXPECT_EQ(row(snaps[1], kStatusRow).substr(34, 11), "REPORT TYPE");
  EXPECT_TRUE(has(snaps[1], "U-SUMMARY"));
  EXPECT_EQ(row(snaps[2], kStatusRow).substr(1, 9), " SUMMARY ");
  EXPECT_EQ(state().field_attr(16, state().max_fields + 1), 3);
  EXPECT_EQ(landed.program, "ZELHUB");
  EXPECT_EQ(landed.state_code, 103);
  EXPECT_EQ(landed.return_code, 7);
}

// A move/copy offers item 67 in place of 20 and goes on to ZELPACK.
TEST_F(AskSession, UtilityRunsGoOnToZelpack) {
  const struct {
    const char* keys;
    int state_code;
  } cases[] = {{"O{SNAP}{F3}", 30}, {"O{SNAP}M", 103}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    snaps.clear();
    state().field_attr(17, state().max_fields + 1) = 5;
    state().field_width(1) = 4;
    ASSERT_EQ(test_host().host().files().open_random(4, "C:OTHER.DAT", 10), FileError::none);
    run(0, 2, c.keys);
    EXPECT_TRUE(has(snaps[0], "M-MOVE/COPY"));
    EXPECT_FALSE(has(snaps[0], "X-EXTRACT"));
    EXPECT_EQ(landed.program, "ZELPACK");
    EXPECT_EQ(landed.state_code, c.state_code);
    EXPECT_EQ(state().out_kind, 5);
    EXPECT_EQ(state().field_width(1), 10);
    EXPECT_FALSE(test_host().host().files().is_open(4));
  }
}

// F2 in the output menu starts report mode again; F2 in the options menu
// goes to the output menu.
TEST_F(AskSession, F2StaysInReportMode) {
  run(0, 2, "O{F2}{SNAP}{F2}{SNAP}E");
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_TRUE(has(snaps[0], "O-OUTPUT MENU"));
  EXPECT_TRUE(has(snaps[1], "V-VIEW"));
  EXPECT_EQ(landed.program, "ZELHUB");
  EXPECT_EQ(landed.state_code, 103);
  EXPECT_EQ(landed.return_code, 7);
}

TEST_F(AskSession, CancelMenuTakesBackPartsOfTheSelection) {
  CommonState& st = state();
  st.query = "#1=A";
  st.sort_key_len = 12;
  st.sort_spec(1, 1) = 2;
  st.break_count = 1;
  st.sort_done = 1;
  st.field_stmt(st.max_fields + 1) = "HEAD";
  st.field_attr(17, 5) = 4;  // a total kind changed by the user
  run(0, 2, "1{ENTER}2{ENTER}C{SNAP}Q{SNAP}SKHT1{ENTER}{SNAP}BE");
  ASSERT_EQ(snaps.size(), 3u);
  EXPECT_EQ(row(snaps[0], kStatusRow).substr(34, 6), "CANCEL");
  EXPECT_TRUE(has(snaps[0], "A-ALL FIELDS"));
  EXPECT_EQ(row(snaps[1], kStatusRow).substr(1, 16), "QUERY- CANCELLED");
  EXPECT_EQ(snaps[1].at(kStatusRow, 2).colour, (Colour{0, 7}));
  EXPECT_EQ(snaps[2].at(3, 4).colour, (Colour{15, 0}));
  EXPECT_EQ(st.query, "");
  EXPECT_EQ(st.sort_key_len, 0);
  EXPECT_EQ(st.sort_spec(1, 1), 0);
  EXPECT_EQ(st.break_count, 0);
  EXPECT_EQ(st.sort_done, 0);
  EXPECT_EQ(st.field_stmt(st.max_fields + 1), "");
  EXPECT_EQ(st.field_attr(17, 5), 2);  // derived again from its COMPUTE statement
  EXPECT_EQ(st.field_attr(17, st.max_fields + 1), 0);  // the utility kind stays
  EXPECT_EQ(st.field_selected(1), 0);
  EXPECT_EQ(st.field_selected(2), 1);
  EXPECT_EQ(landed.program, "ZELHUB");
}

TEST_F(AskSession, CancellingAllFieldsClearsEverySelection) {
  run(0, 2, "1{ENTER}2{ENTER}CABOV");
  EXPECT_EQ(state().fields_selected, 0);
  // Nothing chosen any more: the report takes every usable field.
  EXPECT_EQ(state().field_selected(1), 1);
  EXPECT_EQ(state().field_selected(2), 1);
  EXPECT_EQ(state().field_selected(5), 1);
}

// ask_state 100 resumes at the output menu on the screen as it stands; 106
// starts report mode afresh.
TEST_F(AskSession, ResumeDispatch) {
  const struct {
    int ask_state;
    bool screen_kept;
  } cases[] = {{100, true}, {106, false}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ask_state);
    snaps.clear();
    state().ask_state = static_cast<std::int16_t>(c.ask_state);
    state().options_shown = 0;
    screen().put(10, 30, "MARK", Colour{});
    run(0, 2, "{SNAP}{F3}");
    EXPECT_EQ(row(snaps[0], 10).substr(29, 4) == "MARK", c.screen_kept);
    EXPECT_EQ(has(snaps[0], "V-VIEW"), c.screen_kept);
    EXPECT_EQ(landed.ask_state, 0);
  }
}

// Started without a task for output, ZELASK hands on by the run mode at
// once and passes on the state code it was started with.
TEST_F(AskSession, StartedWithoutATaskForOutputHandsOnByRunMode) {
  const struct {
    int return_code;
    int run_mode;
    const char* program;
    int landed_return_code;
    int landed_run_mode;
  } cases[] = {
      {2, 0, "ZELORDER", 2, 0},
      {4, -1, "ZELORDER", 2, 0},  // form output goes on as run mode 0
      {9, 1, "ZELORDER", 9, 1},
      {2, 3, "ZELTOOLS", 2, 3},
      {7, 5, "ZELENTRY", 7, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program + std::to_string(c.run_mode));
    state().run_mode = static_cast<std::int16_t>(c.run_mode);
    const Landing& l = run(-1, c.return_code, "");
    EXPECT_EQ(l.program, c.program);
    EXPECT_EQ(l.state_code, -1);
    EXPECT_EQ(l.return_code, c.landed_return_code);
    EXPECT_EQ(l.run_mode, c.landed_run_mode);
  }
}

// A utility run set up by the caller (run mode 3) is dropped on leaving;
// only leaving from the query prompt closes the other view's file in slot 4.
TEST_F(AskSession, LeavingAUtilityRun) {
  const struct {
    const char* keys;
    bool slot4_open;
  } cases[] = {{"Q{F3}", false}, {"{F3}", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    ASSERT_EQ(test_host().host().files().open_random(4, "C:OTHER.DAT", 10), FileError::none);
    state().ask_state = 100;  // resumed: report mode does not start afresh
    state().options_shown = 1;
    state().run_mode = 3;
    run(0, 2, c.keys);
    EXPECT_EQ(landed.program, "ZELHUB");
    EXPECT_EQ(landed.state_code, 103);
    EXPECT_EQ(landed.run_mode, 0);
    EXPECT_EQ(test_host().host().files().is_open(4), c.slot4_open);
    test_host().host().files().close_all();
  }
}

TEST_F(AskSession, ProcedureStepWithoutATableOutputsTheSelection) {
  CommonState& st = state();
  st.run_options(7) = 1;
  st.proc_step = 1;
  st.proc_table(1) = "   ";
  st.proc_flags(1) = "WF";
  const Landing& l = run(0, 9, "");
  EXPECT_EQ(l.program, "ZELORDER");
  EXPECT_EQ(l.run_mode, 1);
  EXPECT_EQ(l.return_code, 9);
  EXPECT_FLOAT_EQ(st.width_factor, 1.65F);
  EXPECT_EQ(st.proc_flags(1), "W ");
  EXPECT_EQ(st.field_selected(1), 1);
}

TEST_F(AskSession, ProcedureStepWhoseFormIsMissingIsMarkedFailed) {
  CommonState& st = state();
  st.run_options(7) = 1;
  st.proc_step = 1;
  st.proc_table(1) = "MONTHLY   ";
  st.proc_flags(1) = "F";
  st.frm_name = "C:NOFORM.FRM";
  const Landing& l = run(0, 9, "");
  EXPECT_EQ(l.program, "ZELHUB");
  EXPECT_EQ(l.state_code, 0);
  EXPECT_EQ(st.proc_error(1), 1);
  EXPECT_EQ(st.proc_step, 2);
}

}  // namespace
}  // namespace zel
