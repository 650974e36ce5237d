#include "shared/state/program_start.h"

#include <gtest/gtest.h>

#include "shared/state/common_state.h"

namespace zel {
namespace {

TEST(ProgramStart, DataDirIsAddedOnceAndTheStateCodeChoosesTheEntry) {
  CommonState st;
  // Whole strings moved in: g++ 12 at -O2 and above takes an assignment of
  // a short literal to this deep member for a read of uninitialized bytes.
  st.adm_path = std::string("C:");
  st.pgm_path = std::string("C:");
  st.data_dir = std::string("DATA");
  st.state_code = -1;
  ProgramStart first = start_program(st);
  EXPECT_TRUE(first.fresh);
  EXPECT_EQ(first.start_code, 0);
  EXPECT_EQ(st.adm_path, "C:DATA");
  EXPECT_EQ(first.screen_adm, "C:DATASCREEN.ADM");
  EXPECT_EQ(first.form_adm, "C:DATAFORM.ADM");

  st.state_code = 0;  // a hand-over, not a fresh start
  ProgramStart second = start_program(st);
  EXPECT_FALSE(second.fresh);
  EXPECT_EQ(st.adm_path, "C:DATA");
  EXPECT_EQ(st.pgm_path, "C:DATA");

  st.state_code = 107;
  EXPECT_EQ(start_program(st).start_code, 107);
}

}  // namespace
}  // namespace zel
