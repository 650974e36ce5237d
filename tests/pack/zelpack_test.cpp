// ZELPACK handed over from ZELASK's output menu: a data extract or a
// move/copy says it is not built yet and goes back to ZELHUB, which opens
// the view again and shows its menu.

#include <gtest/gtest.h>

#include "outside/pack/zelpack.h"
#include "shared/common_state.h"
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

TEST(ZelPack, TheOutputKindsStillToComeSaySoAndGoBackToTheView) {
  for (const auto& [kind, code, says] : {std::tuple{5, 30, "MOVE/COPY IS NOT AVAILABLE YET"},
                                         std::tuple{1, 103, "DATA EXTRACT IS NOT AVAILABLE YET"}}) {
    TestHost t("{SNAP} ");
    std::string shown;
    t.keys("{SNAP} ", [&](const Screen& s) { shown = s.as_text(); });
    Landing landed;
    t.host().add_program("ZELPACK", make_pack);
    t.host().add_program("ZELHUB", [&] { return std::make_unique<Recorder>(&landed); });
    t.state().out_kind = static_cast<std::int16_t>(kind);
    t.state().state_code = static_cast<std::int16_t>(code);
    t.host().run("ZELPACK");
    EXPECT_NE(shown.find(says), std::string::npos) << shown;
    EXPECT_EQ(landed.program, "ZELHUB");
    EXPECT_EQ(landed.state_code, 103);
  }
}

}  // namespace
}  // namespace zel
