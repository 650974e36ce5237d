// ZELORDER's form choice: a form named or picked from the name list, read
// and checked against the view, then shown or printed; a missing form, a
// form the user refuses, and the ways out of the prompt.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "order_fixture.h"
#include "shared/forms/form_registry.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

// Two items: the name (field 2, bound by its label) and, when `doubtful`,
// an item with a width but no field of the view.
void write_form(ViewFixture& v, const std::string& name, bool doubtful) {
  fs::create_directories(v.t.home().path() / "B");
  std::ofstream out(v.t.home().path() / "B" / (name + ".FRM"), std::ios::binary);
  out << "1,1,8,9,3,1,0,0,0,0,0,0,0,0,0,0,\"NAME \"\r\n\"NAME:\",\"\",\"\"\r\n";
  if (doubtful) out << "2,1,5,0,1,1,0,0,0,0,0,0,0,0,0,0,\"GONE:\"\r\n\"GONE:\",\"\",\"\"\r\n";
}

class FormChoice : public OrderSession {
 protected:
  FormChoice() {
    st().field_label(2) = "NAME:";
    st().data_drive = "B";
    st().last_drive = "C";
    st().access_name = "DEMO";
    st().frm_name.clear();
    st().form_field_count = -1;
  }
};

TEST_F(FormChoice, ANamedFormIsReadAndShownOrPrinted) {
  write_form(v, "TEST", false);
  const struct {
    const char* keys;
    int run_mode, copies, style;
  } cases[] = {{"F{SNAP}TEST{ENTER}{SNAP}D", -2, 1, 1}, {"F{SNAP}TEST{ENTER}{SNAP}P{ENTER}", 0, 1, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    snaps.clear();
    st().frm_name.clear();
    run(118, 0, c.keys);
    ASSERT_GE(snaps.size(), 2u);
    EXPECT_TRUE(has(snaps[0], "ENTER FORM NAME=>________"));
    EXPECT_TRUE(has(snaps[0], "( S - FORM NAME SELECTION )"));
    EXPECT_TRUE(has(snaps[0], "PRESS  F1  KEY  TO  EXIT"));
    EXPECT_TRUE(has(snaps[1], "D-DISPLAY"));
    EXPECT_EQ(landed.program, "ZELPRINT");
    EXPECT_EQ(landed.run_mode, c.run_mode);
    EXPECT_EQ(landed.copies, c.copies);
    EXPECT_EQ(st().frm_name, "B:TEST.FRM");
    EXPECT_EQ(st().form_field_count, 1);
    EXPECT_EQ(st().form_col(5, 1), 2);  // bound to NAME: by its label
    EXPECT_EQ(st().form_col(6, 1), c.style);  // the screen has one pitch
  }
  // Back from the report at the form choice: the same name reads the form again.
  std::ofstream(v.t.home().path() / "B" / "TEST.FRM", std::ios::app)
      << "3,1,0,0,1,3,0,0,0,0,0,0,0,0,0,0,\"END \"\r\n\"\",\"\",\"\"\r\n";
  snaps.clear();
  run(112, 2, "{SNAP}{ENTER}P{ENTER}");
  EXPECT_TRUE(has(snaps[0], "ENTER FORM NAME=>TEST____"));
  EXPECT_EQ(landed.program, "ZELPRINT");
  EXPECT_EQ(st().form_field_count, 2);
}

TEST_F(FormChoice, AFormFromTheNameList) {
  write_form(v, "LABELS", false);
  FormRegistry reg;
  reg.records = {registry_entry(registry_name(st().scr_name), registry_name("B:LABELS.FRM"), "DEMO", kFormKind),
                 registry_end_marker()};
  ASSERT_TRUE(write_form_registry(v.host(), reg));
  run(118, 0, "FS{ENTER}{SNAP}{ENTER}P{ENTER}");
  ASSERT_FALSE(snaps.empty());
  EXPECT_EQ(landed.program, "ZELPRINT");
  EXPECT_EQ(st().frm_name, "B:LABELS.FRM");
}

TEST_F(FormChoice, MissingAndRefusedFormsAndTheWaysOut) {
  write_form(v, "ODD", true);
  // A missing form: 31, and the name again; F1 leaves to data entry.
  run(118, 0, "FNOPE{ENTER}{SNAP} {SNAP}{F1}");
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_TRUE(has(snaps[0], "31-FORM B:NOPE.FRM IS NOT FOUND"));
  EXPECT_TRUE(has(snaps[1], "ENTER FORM NAME=>"));
  EXPECT_EQ(landed.program, "ZELENTRY");
  EXPECT_EQ(landed.state_code, 107);
  EXPECT_EQ(st().record_shown, 0);
  // An item that fits no field: 32 and the question; N drops the form.
  snaps.clear();
  run(118, 0, "FODD{ENTER}{SNAP} {SNAP}N");
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_TRUE(has(snaps[0], "32-FIELD ( 2 )-GONE: OF FORM CANNOT BE USED"));
  EXPECT_TRUE(has(snaps[1], "DO YOU WANT TO USE THIS FORM ? (Y/N) =>"));
  EXPECT_EQ(landed.program, "ZELENTRY");
  EXPECT_EQ(landed.state_code, 107);
  EXPECT_EQ(st().form_field_count, -1);
  // Y takes it with its doubtful item.
  run(118, 0, "FODD{ENTER} YP{ENTER}");
  EXPECT_EQ(landed.program, "ZELPRINT");
  EXPECT_EQ(st().form_field_count, 2);
  // F2 leaves to ZELHUB.
  snaps.clear();
  run(112, 2, "{SNAP}{F2}");
  EXPECT_TRUE(has(snaps[0], "ENTER FORM NAME=>"));
  EXPECT_EQ(landed.program, "ZELHUB");
  EXPECT_EQ(landed.state_code, 110);
}

// With a record on the entry screen the form is printed for its key.
TEST_F(FormChoice, AShownRecordPrintsTheFormsOfItsKey) {
  write_form(v, "TEST", false);
  st().record_shown = 1;
  st().key_shown_len = 2;
  st().field_value(1) = "B2  ";
  run(118, 0, "FTEST{ENTER}P{ENTER}");
  EXPECT_EQ(landed.program, "ZELPRINT");
  EXPECT_EQ(landed.return_code, 0);
  EXPECT_EQ(st().field_label(st().max_fields + 1), "B2");
}

}  // namespace
}  // namespace zel
