#pragma once
// Sessions of ZELASK on a test host: a small alternate view in the common
// state, the menu items ZELASK lists in the text table, and small programs
// under the names ZELASK hands over to, which note where control landed and
// what the common state and the screen were at that moment.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ask/ask.h"
#include "test_host.h"

namespace zel {

// Where a hand-over from ZELASK arrived.
struct Landing {
  std::string program;  // empty: ZELASK never handed over
  int state_code = 0;
  int return_code = 0;
  int run_mode = 0;
  int ask_state = 0;
  Screen screen;
};

class Recorder : public Program {
 public:
  explicit Recorder(Landing* out) : out_(out) {}
  void run(Host& host) override {
    const CommonState& st = host.state();
    *out_ = Landing{host.running(), st.state_code, st.return_code, st.run_mode, st.ask_state, host.screen()};
    host.end(0);
  }

 private:
  Landing* out_;
};

class AskSession : public ::testing::Test {
 protected:
  AskSession() {
    // Item codes are unique within every menu that lists them.
    const struct {
      int item;
      const char* code;
      const char* text;
    } items[] = {
        {10, "K", "BREAKS"},        {11, "F", "FILES"},         {12, "C", "CANCEL"},
        {13, "C", "CANCEL FIELDS"}, {14, "D", "DELETE"},        {17, "D", "DELETE TABLE"},
        {18, "X", "CLOSE"},         {20, "X", "EXTRACT"},       {21, "F", "FORM"},
        {22, "A", "ALL FIELDS"},    {24, "R", "REPORT"},        {26, "L", "LAYOUT"},
        {28, "G", "GET TABLE"},     {30, "O", "OUTPUT MENU"},   {33, "Q", "QUERY"},
        {34, "O", "OPTIONS"},       {35, "S", "SORT"},          {37, "K", "KEEP TABLE"},
        {39, "H", "HEADING"},       {40, "U", "UPDATE"},        {42, "W", "WIDE PRINT"},
        {43, "T", "TOTALS"},        {47, "D", "WITH TOTALS"},   {48, "L", "LINES ONLY"},
        {49, "U", "SUMMARY"},       {50, "R", "REPORT TYPE"},   {51, "W", "SHOW"},
        {67, "M", "MOVE/COPY"},     {74, "V", "VIEW"},          {75, "P", "PRINTER"},
        {76, "E", "END"},           {77, "P", "PRINT"},         {78, "B", "BACK"},
        {9, "A", "ASCENDING"},      {15, "D", "DESCENDING"},    {25, "N", "LENGTH"},
        {32, "P", "PAGE BREAK"},    {38, "L", "LIST"},          {19, "F", "FORMAT"},
        {29, "C", "COLUMN HEADING"}, {44, "S", "SUM"},          {45, "C", "COMPUTED"},
        {46, "A", "AVERAGE"},
    };
    CommonState& st = state();
    for (const auto& it : items) {
      st.text_table(1, it.item) = it.code;
      st.text_table(2, it.item) = it.text;
      st.text_table(3, it.item) = "Y";
    }
    // An alternate screen: field 3 is a label, field 4 belongs to the master
    // screen only, field 5 is computed.
    field(1, 3, "NAME:", 10, 1);
    field(2, 4, "CITY:", 8, 11);
    field(3, 5, "SECTION", 0, -1);
    field(4, 6, "COST:", 6, 19);
    st.field_attr(7, 4) = 3;
    field(5, 7, "TOTAL:", 7, 25);
    st.field_stmt(5) = "COMPUTE #4*2";
    st.field_attr(6, 1) = 2;  // fields 1 and 5 may be written by the alternate
    st.field_attr(6, 5) = 2;
    st.field_count = 5;
    st.screen_kind = 1;
    st.access_mode = "AL";
    st.block_words = 256;
    st.field_attr(16, st.max_fields + 1) = 2;  // report type: detail lines only
    register_ask(t_.host());
    for (const char* name : {"ZELHUB", "ZELENTRY", "ZELORDER", "ZELTOOLS", "ZELPACK"})
      t_.host().add_program(name, [this] { return std::make_unique<Recorder>(&landed); });
  }

  void field(int f, int row, const std::string& label, int len, int pos) {
    CommonState& st = state();
    st.field_label(f) = label;
    st.field_attr(1, f) = static_cast<std::int16_t>(row);
    st.field_attr(2, f) = 5;
    st.field_attr(3, f) = static_cast<std::int16_t>(len);
    st.field_attr(4, f) = static_cast<std::int16_t>(label.size());
    st.field_attr(5, f) = static_cast<std::int16_t>(pos);
    st.field_attr(8, f) = 7;
    st.field_attr(9, f) = 1;
  }

  // Runs ZELASK started with the state and return codes until it hands
  // over; every {SNAP} of the script keeps the screen in `snaps`.
  const Landing& run(int state_code, int return_code, const std::string& keys) {
    state().state_code = static_cast<std::int16_t>(state_code);
    state().return_code = static_cast<std::int16_t>(return_code);
    auto kb = std::make_unique<KeyScript>(parse_key_script(keys), [this](const Screen& s) { snaps.push_back(s); });
    script_ = kb.get();
    t_.host().machine().keyboard = std::move(kb);
    t_.host().run("C:ZELASK");
    return landed;
  }
  bool keys_used_up() const { return script_ != nullptr && script_->used_up(); }

  CommonState& state() { return t_.state(); }
  Screen& screen() { return t_.screen(); }
  TestHost& test_host() { return t_; }

  // Row r of a screen as bytes.
  static std::string row(const Screen& s, int r) { return s.row_text(r); }

  Landing landed;
  std::vector<Screen> snaps;

 private:
  TestHost t_;
  KeyScript* script_ = nullptr;
};

}  // namespace zel
