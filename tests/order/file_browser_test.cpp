// ZELORDER's file browser on a test host: what it puts back of the view it
// was called from, where it hands over, and function keys bound to files
// that are gone.

#include <filesystem>
#include <fstream>

#include "order_fixture.h"
#include "shared/views/adm_record.h"

namespace zel {
namespace {

class BrowserSession : public OrderSession {
 protected:
  BrowserSession() {
    CommonState& s = st();
    const struct {
      int item;
      const char* code;
      const char* text;
    } items[] = {{59, "O", "OTHER FILE"}, {60, "N", "NEXT"}, {61, "P", "PREVIOUS"}, {34, "S", "SELECT"},
                 {62, "K", "FUNCTION KEY"}};
    for (const auto& it : items) {
      s.text_table(1, it.item) = it.code;
      s.text_table(2, it.item) = it.text;
      s.text_table(3, it.item) = "Y";
    }
    s.access_name = "DEMO";
    s.data_drive = "B";
    s.last_drive = "C";
    // The view's screen file and its entry in the administration file.
    std::ofstream(v.path("CUST.SCR"), std::ios::binary)
        << "3,4,4,1,2,2,0,0,1,1,0,0,0,0,0,0,\"KEY: \"\r\n\"\",\"\",\"\"\r\n"
        << "4,4,8,5,0,0,0,0,0,0,0,0,0,0,0,0,\"NAME: \"\r\n\"\",\"\",\"\"\r\n"
        << "5,4,6,13,0,0,0,0,0,0,0,0,0,0,0,0,\"AMOUNT: \"\r\n\"\",\"\",\"\"\r\n";
    AdmRecord r{"B:CUST", "B:CUST", "DEMO", "AL", "KEY:", int16_bytes(4), "TEST CUSTOMERS"};
    std::ofstream(v.t.home().path() / "C" / "SCREEN.ADM", std::ios::binary) << untie_adm_record(r);
    s.field_label(1) = "K";
    s.title = "THE VIEW";
  }
};

TEST_F(BrowserSession, TheViewStateComesBackAndTheBrowserHandsOver) {
  CommonState& s = st();
  const int reclen = s.dat_reclen;
  s.loaded_group = 0;
  s.browse_pos = 3;
  s.fkey_file(2, 1) = "B:CUST.SCR";  // bound to F8 in an earlier call
  run(109, 0, "cust{ENTER}{ENTER}{SNAP}N{SNAP}K{F7}R");
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_TRUE(has(snaps[0], "KEY: A1")) << snaps[0].as_text();
  EXPECT_TRUE(has(snaps[1], "KEY: B2")) << snaps[1].as_text();
  EXPECT_TRUE(has(snaps[1], "F8-CUST"));
  EXPECT_EQ(landed.program, "ZELENTRY");
  EXPECT_EQ(landed.state_code, 107);
  // The view as it was, its files open again; the binding stays.
  EXPECT_EQ(s.field_label(1), "K");
  EXPECT_EQ(s.title, "THE VIEW");
  EXPECT_EQ(s.dat_reclen, reclen);
  EXPECT_EQ(s.browse_pos, 3);
  EXPECT_EQ(s.loaded_group, 0);
  EXPECT_TRUE(v.host().files().is_open(1));
  EXPECT_TRUE(v.host().files().is_open(3));
  EXPECT_FALSE(v.host().files().is_open(4));
  EXPECT_FALSE(v.host().files().is_open(5));
  EXPECT_EQ(s.fkey_file(1, 1), "B:CUST.SCR");
  EXPECT_EQ(s.fkey_info(1, 2), 1);
  EXPECT_EQ(s.fkey_file(5, 1), "B:CUST.SCR");

  // F3 ends the view through ZELHUB; ZELASK gets back what it asked for.
  run(109, 0, "{F3}");
  EXPECT_EQ(landed.program, "ZELHUB");
  EXPECT_EQ(landed.state_code, 109);
  EXPECT_EQ(landed.return_code, 7);
  s.field_attr(15, s.max_fields + 1) = 0;
  run(109, 2, "{ENTER}R");  // an empty name: the file browsed before
  EXPECT_EQ(landed.program, "ZELASK");
  EXPECT_EQ(landed.state_code, 0);
}

TEST_F(BrowserSession, AFunctionKeyBoundToAFileThatIsGone) {
  CommonState& s = st();
  s.fkey_file(1, 1) = "B:GONE.SCR";
  run(109, 0, "cust{ENTER}{ENTER}{F7}{SNAP} {SNAP}{F1}");
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_TRUE(has(snaps[0], "74-B:GONE.SCR CANNOT BE FOUND")) << snaps[0].as_text();
  EXPECT_TRUE(has(snaps[1], "ENTER FILE NAME =>")) << snaps[1].as_text();
  EXPECT_EQ(landed.program, "ZELENTRY");

  // A bound file emptied since: its control file says no record.
  std::filesystem::copy_file(v.path("CUST.SCR"), v.path("EMPTY.SCR"));
  std::ofstream(v.path("EMPTY.CTL"), std::ios::binary) << " 4  0  0  4  1  0 \r\n";
  s.fkey_file(1, 1) = "B:EMPTY.SCR";
  snaps.clear();
  run(109, 0, "cust{ENTER}{ENTER}{F7} {SNAP} {SNAP}{F1}");
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_TRUE(has(snaps[0], "56-B:EMPTY IS EMPTY OR INCOMPATIBLE WITH SCREEN FILE")) << snaps[0].as_text();
  EXPECT_TRUE(has(snaps[1], "ENTER FILE NAME =>"));
}

}  // namespace
}  // namespace zel
