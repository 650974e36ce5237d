// ZELPACK handed back from ZELASK or ZELORDER without a job to run (state
// 30: the output menu or the file browser left): its own menu, from which
// F3 goes back to the utilities.

#include <gtest/gtest.h>

#include "outside/pack/zelpack.h"
#include "shared/state/common_state.h"
#include "test_host.h"

namespace zel {
namespace {

struct Landing {
  std::string program;
  int state_code = 0;
};

class Recorder : public Program {
 public:
  explicit Recorder(Landing* out) : out_(out) {}
  void run(Host& host) override {
    *out_ = Landing{host.running(), host.state().state_code};
    host.end(0);
  }

 private:
  Landing* out_;
};

TEST(ZelPack, LeftWithoutItsJobItShowsItsMenuAndF3GoesBackToTheUtilities) {
  for (const int kind : {1, 5}) {
    TestHost t("{SNAP}{F3}");
    std::string shown;
    t.keys("{SNAP}{F3}", [&](const Screen& s) { shown = s.as_text(); });
    Landing landed;
    t.host().add_program("ZELPACK", make_pack);
    t.host().add_program("ZELTOOLS", [&] { return std::make_unique<Recorder>(&landed); });
    t.state().out_kind = static_cast<std::int16_t>(kind);
    t.state().state_code = 30;
    t.host().run("ZELPACK");
    EXPECT_NE(shown.find("2. DATA EXTRACT"), std::string::npos) << shown;
    EXPECT_NE(shown.find("3. MOVE/COPY RECORDS"), std::string::npos) << shown;
    EXPECT_EQ(landed.program, "ZELTOOLS");
    EXPECT_EQ(landed.state_code, -1);
    EXPECT_EQ(t.state().out_kind, 0);
  }
}

}  // namespace
}  // namespace zel
