#pragma once
// Sessions of ZELORDER on a test host: a view of a few records open on its
// slots (key, name, numeric amount), the menu items ZELORDER lists, and
// small programs under the names ZELORDER hands over to, which note where
// control landed and what the common state and the screen were then.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "order/order.h"
#include "view_files/view_fixture.h"

namespace zel {

struct Landing {
  std::string program;  // empty: ZELORDER never handed over
  int state_code = 0, return_code = 0, run_mode = 0, copies = 0, sort_done = 0, report_type = 0, proc_step = 0;
  float width_factor = 0;
  Screen screen;
};

class OrderRecorder : public Program {
 public:
  explicit OrderRecorder(Landing* out) : out_(out) {}
  void run(Host& host) override {
    const CommonState& st = host.state();
    *out_ = Landing{host.running(), st.state_code, st.return_code, st.run_mode, st.copies, st.sort_done,
                    st.report_type, st.proc_step, st.width_factor, host.screen()};
    host.end(0);
  }

 private:
  Landing* out_;
};

class OrderSession : public ::testing::Test {
 protected:
  OrderSession() {
    const struct {
      int item;
      const char* code;
      const char* text;
    } items[] = {{74, "D", "DISPLAY"},      {77, "P", "PRINT"},       {42, "W", "WIDE PRINT"},
                 {50, "T", "REPORT TYPE"},  {21, "F", "FORM"},        {78, "R", "RETURN"},
                 {47, "F", "FULL REPORT"},  {48, "D", "DETAIL ONLY"}, {49, "S", "SUMMARY ONLY"}};
    CommonState& st = v.st();
    for (const auto& it : items) {
      st.text_table(1, it.item) = it.code;
      st.text_table(2, it.item) = it.text;
      st.text_table(3, it.item) = "Y";
    }
    st.field_mask(3) = std::string(1, static_cast<char>(35 + 6)) + "D";
    st.adm_path = "C:";
    st.pgm_path = "C:";
    v.open();
    for (const auto& r : std::vector<std::vector<std::string>>{{"C3", "CLARK", "-3"}, {"A1", "ADAMS", "12"},
                                                                {"B2", "BAKER", "-12"}, {"D4", "ADAMS", "5"}})
      EXPECT_TRUE(v.add(r));
    EXPECT_TRUE(v.save());
    // A sort by name, then amount descending; a list of the whole file.
    st.sort_spec(1, 1) = 2;
    st.sort_spec(1, 2) = 1;
    st.sort_spec(1, 3) = 8;
    st.sort_spec(2, 1) = -3;
    st.sort_spec(2, 2) = 1;
    st.sort_spec(2, 3) = 6;
    st.sort_key_len = 8 + 9;
    st.field_attr(16, st.max_fields + 1) = 1;
    register_order(v.host());
    for (const char* name : {"ZELHUB", "ZELENTRY", "ZELASK", "ZELPRINT", "ZELTOP", "ZELPACK"})
      v.host().add_program(name, [this] { return std::make_unique<OrderRecorder>(&landed); });
  }

  // Runs ZELORDER started with the state and return codes until it hands
  // over; every {SNAP} of the script keeps the screen in `snaps`.
  const Landing& run(int state_code, int return_code, const std::string& keys) {
    CommonState& st = v.st();
    st.state_code = static_cast<std::int16_t>(state_code);
    st.return_code = static_cast<std::int16_t>(return_code);
    landed = Landing{"", 0, 0, 0, 0, 0, 0, 0, 0, Screen()};
    auto kb = std::make_unique<KeyScript>(parse_key_script(keys), [this](const Screen& s) { snaps.push_back(s); });
    script_ = kb.get();
    v.host().machine().keyboard = std::move(kb);
    v.host().run("C:ZELORDER");
    return landed;
  }
  bool keys_used_up() const { return script_ != nullptr && script_->used_up(); }
  CommonState& st() { return v.st(); }
  static bool has(const Screen& s, const std::string& text) { return s.as_text().find(text) != std::string::npos; }

  ViewFixture v{{{4, true}, {8, false}, {6, false}}, 64, 4};
  Landing landed;
  std::vector<Screen> snaps;

 private:
  KeyScript* script_ = nullptr;
};

}  // namespace zel
