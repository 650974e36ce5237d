// The first report on the demo home, in one process with every program up
// to ZELPRINT: a sort by customer with a break on it and the amount
// descending, set in ZELASK, is sorted by ZELORDER, and what ZELPRINT
// receives reads back in exactly that order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "outside/programs.h"
#include "platform/key_script.h"
#include "shared/state/convert.h"
#include "shared/state/host.h"
#include "shared/views/sort_files.h"
#include "temp_home.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

using Pair = std::pair<std::string, long>;  // customer, amount in cents

// Stands in for ZELPRINT: reads the records in the order of the work files
// and, for comparison, every record of the data file.
class Reader : public Program {
 public:
  Reader(std::vector<Pair>* sorted, std::vector<Pair>* all, int* state_code)
      : sorted_(sorted), all_(all), state_code_(state_code) {}
  void run(Host& host) override {
    CommonState& st = host.state();
    *state_code_ = st.state_code;
    auto pair_of = [&](const std::string& rec) {
      auto value = [&](int f) { return rec.substr(static_cast<std::size_t>(st.field_attr(5, f) - 1), static_cast<std::size_t>(st.field_attr(3, f))); };
      return Pair{value(2), std::lround(text_value(value(5)) * 100)};
    };
    SortControl c;
    if (st.sort_key_len > 0 && read_sort_control(host, c)) {
      st.browse_pos = 1;
      SortedReader r(host, c);
      for (int id; (id = r.next()) > 0;) {
        host.files().get(3, id);
        sorted_->push_back(pair_of(host.files().buffer(3)));
      }
    }
    for (int id = 1; id <= st.last_id; ++id) {
      host.files().get(3, id);
      all_->push_back(pair_of(host.files().buffer(3)));
    }
    host.end(0);
  }

 private:
  std::vector<Pair>* sorted_;
  std::vector<Pair>* all_;
  int* state_code_;
};

TEST(FirstReport, ZelprintReceivesTheSortInTheOrderSetInZelask) {
  TempHome home;
  fs::copy(ZEL_DEMO_DIR, home.path() / "home", fs::copy_options::recursive);
  std::vector<Pair> sorted, all;
  int state_code = -9;
  Machine machine(Drives(home.path() / "home"),
                  std::make_unique<KeyScript>(parse_key_script("demo{ENTER}3"
                                                               "4{ENTER}"
                                                               "S2{ENTER}B5{ENTER}DR"
                                                               "L2{ENTER}CCUSTOMER{DEL}{DEL}{DEL}{DEL}{DEL}{ENTER}"
                                                               "HORDERS BY CUSTOMER{ENTER}R"
                                                               "OD"),
                                              nullptr));
  Host host(machine);
  register_programs(host);
  host.add_program("ZELPRINT", [&] { return std::make_unique<Reader>(&sorted, &all, &state_code); });
  ASSERT_EQ(host.run("ZELTOP"), 0);
  EXPECT_EQ(state_code, 0);
  ASSERT_EQ(all.size(), 40u);
  std::stable_sort(all.begin(), all.end(), [](const Pair& a, const Pair& b) {
    return a.first != b.first ? a.first < b.first : a.second > b.second;
  });
  EXPECT_EQ(sorted, all);
}

}  // namespace
}  // namespace zel
