// Binding an alternate screen to its master: the fields matched by label
// take the master's storage, the alternate's first stored field decides
// its index, compute statements follow the alternate's field numbers, and
// an alternate that misses a key field or whose master cannot be read is
// refused with its message.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "hub/alternate_binding.h"
#include "shared/eval/compute_compiler.h"
#include "shared/screen/field_examination.h"
#include "test_host.h"

namespace zel {
namespace {

// A screen file line pair: row, column, length, the index mark, the label,
// then the mask and the statement.
std::string field(int row, int len, int indexed, const std::string& label, const std::string& stmt = "",
                  const std::string& mask = "") {
  // Sixteen numbers come before the label, with the column fixed at 4 and the index mark as the
  // tenth. The second line puts the mask before the statement, the reverse of the parameters.
  return std::to_string(row) + ",4," + std::to_string(len) + ",0,0,0,0,0,0," + std::to_string(indexed) +
         ",0,0,0,0,0,0,\"" + label + "\"\r\n\"" + mask + "\",\"" + stmt + "\",\"\"\r\n";
}

// The master MAST: 1 NO (the key), 2 a title, 3 CITY (indexed), 4 QTY,
// 5 PRICE, 6 AMT = QTY * PRICE, 7 NOTE.
const std::string kMaster = field(1, 5, 1, "NO: ") + field(1, 0, 0, "*** TITLE ***") + field(2, 10, 1, "CITY: ") +
                            field(3, 4, 0, "QTY: ", "", "%D") + field(4, 6, 0, "PRICE: ", "", "%D") +
                            field(5, 8, 0, "AMT: ", "COMPUTE #4*#5", "%D") + field(6, 3, 0, "NOTE: ");

// A field of the alternate screen. Its label has to equal the master's to the last blank for a
// match; its length moves no record position, and a length of 0 makes it a title.
struct AltField {
  std::string label;
  int len;
  std::string stmt;
};


// Sets up the state as if the alternate were loaded and binds it, leaving the outcome in `result`.
// A null `master` writes no screen file. Both error flags have to stay 0 even when the alternate
// is refused.
void bind(TestHost& t, const std::vector<AltField>& alt, Binding& result, const char* master = kMaster.c_str()) {
  CommonState& st = t.state();
  st.max_compute_fields = 10;
  st.max_compute_sets = 5;
  st.max_compute_ops = 20;
  st.compute_ops = "+-*/^><";
  st.dimension_arrays();
  if (master) std::ofstream(t.home().drive('B') / "MAST.SCR", std::ios::binary) << master;
  int f = 0;
  for (const AltField& a : alt) {
    ++f;
    st.field_label(f) = a.label;
    // Just row, column and length are set here; the index marks and record positions have to come
    // from the master.
    st.field_attr(1, f) = static_cast<std::int16_t>(f);
    st.field_attr(2, f) = 4;
    st.field_attr(3, f) = static_cast<std::int16_t>(a.len);
    st.field_stmt(f) = a.stmt;
    st.field_mask(f) = a.stmt.empty() ? "" : "%D";
  }
  st.field_count = static_cast<std::int16_t>(f);
  // The index and control names start as the master's; the binding changes them when the alternate
  // needs an index of its own.
  st.scr_name = "B:ALT.SCR";
  st.master_scr_name = "B:MAST.SCR";
  st.dat_name = "B:MAST.DAT";
  st.ind_name = "B:MAST.IND";
  st.ctl_name = "B:MAST.CTL";
  st.screen_kind = 1;
  st.state_code = 0;
  t.keys("{ENTER}{ENTER}{ENTER}{ENTER}");
  ComputeRun run;
  FieldExamination exam;
  result = bind_alternate(t.host(), run, exam);
  EXPECT_EQ(run.error_flag, 0);
  EXPECT_EQ(exam.error, 0);
}

TEST(AlternateBinding, FieldsTakeTheMastersStorageAndTheFirstFieldDecidesTheIndex) {
  struct Case {
    const char* name;
    std::vector<AltField> alt;
    const char* ind;      // the index the alternate uses
    std::vector<int> pos; // record positions of the alternate's fields
    std::vector<int> at;  // index positions
  };
  // Positions follow the master's lengths: CITY starts at 1 + 5 = 6 and NOTE at 1 + 5 + 10 + 4 + 6
  // + 8 = 34, whatever length the alternate gives. A title has position 0 and a field without a
  // match -1; a field that is not indexed has index position 0.
  const Case cases[] = {
      {"the key first: the master's index", {{"NO: ", 1, ""}, {"CITY: ", 1, ""}, {"NOTE: ", 1, ""}}, "B:MAST.IND",
       {1, 6, 34}, {1, 6, 0}},
      {"another indexed field first: an index of its own",
       {{"CITY: ", 2, ""}, {"LOOK HERE", 0, ""}, {"NO: ", 9, ""}}, "B:ALT.INS", {6, 0, 1}, {6, 0, 1}},
      {"labels that differ in a trailing blank do not match", {{"NO: ", 1, ""}, {"CITY: ", 1, ""}, {"QTY:", 1, ""}},
       "B:MAST.IND", {1, 6, -1}, {1, 6, 0}},
  };
  for (const Case& c : cases) {
    TestHost t;
    Binding result;
    bind(t, c.alt, result);
    const CommonState& st = t.state();
    EXPECT_EQ(result, Binding::stored) << c.name;
    EXPECT_EQ(st.ind_name, c.ind) << c.name;
    EXPECT_EQ(st.ctl_name, std::string(c.ind).substr(0, std::string(c.ind).size() - 4) +
                               (std::string(c.ind).back() == 'S' ? ".CTS" : ".CTL"))
        << c.name;
    for (std::size_t i = 0; i < c.pos.size(); ++i) {
      const int f = static_cast<int>(i) + 1;
      EXPECT_EQ(st.field_attr(5, f), c.pos[i]) << c.name << ": field " << f;
      EXPECT_EQ(st.field_attr(11, f), c.at[i]) << c.name << ": field " << f;
    }
  }
  TestHost t;
  t.state().master_scr_name = "B:MAST.SCR";
  std::ofstream(t.home().drive('B') / "MAST.SCR", std::ios::binary) << kMaster;
  const ViewLengths lengths = alternate_lengths(t.host());
  // The master's fields add up to 5 + 10 + 4 + 6 + 8 + 3 = 36; the index holds the two marked
  // ones, 5 + 10 = 15.
  EXPECT_EQ(lengths.record, 36);
  EXPECT_EQ(lengths.index, 15);
}

TEST(AlternateBinding, ComputeStatementsFollowTheAlternatesFieldNumbers) {
  struct Case {
    const char* name;
    std::vector<AltField> alt;
    int f;
    const char* stmt;
  };
  // The alternate's AMT has no statement, so the master's #4*#5 is renumbered: QTY is field 4 here
  // and PRICE field 3, which gives #4*#3. Without PRICE a fixed statement takes its place, and
  // another one replaces the statement of MINE, which has no match in the master.
  const Case cases[] = {
      {"both fields shown", {{"NO: ", 1, ""}, {"CITY: ", 1, ""}, {"PRICE: ", 1, ""}, {"QTY: ", 1, ""}, {"AMT: ", 1, ""}},
       5, "COMPUTE #4*#3"},
      {"a field not shown", {{"NO: ", 1, ""}, {"CITY: ", 1, ""}, {"QTY: ", 1, ""}, {"AMT: ", 1, ""}}, 4,
       "ASSIGN 0 ON-ADD ELSE SKIP"},
      {"a field of the alternate alone", {{"NO: ", 1, ""}, {"CITY: ", 1, ""}, {"MINE: ", 4, "COMPUTE #1+1"}}, 3,
       "TALLY 0"},
  };
  for (const Case& c : cases) {
    TestHost t;
    Binding result;
    bind(t, c.alt, result);
    EXPECT_EQ(result, Binding::stored) << c.name;
    EXPECT_EQ(t.state().field_stmt(c.f), c.stmt) << c.name << ": " << t.row(t.state().msg_row);
  }
}

TEST(AlternateBinding, AMissingKeyOrAnUnreadableMasterRefusesTheAlternate) {
  struct Case {
    const char* name;
    std::vector<AltField> alt;
    const char* master;
    const char* message;
  };
  // The string needs a name because the case keeps just a pointer into it, which would dangle
  // after a temporary.
  const std::string damaged = kMaster.substr(0, kMaster.size() / 2) + "X,Y";
  // Both indexed fields of the master have to be on the alternate; when both are missing, NO, the
  // first, is reported. Of the two blanks before IS, one belongs to the label.
  const Case cases[] = {
      {"the master's key missing", {{"CITY: ", 1, ""}, {"QTY: ", 1, ""}}, kMaster.c_str(),
       "08-KEY FIELD NO:  IS MISSING OR INVALID"},
      {"another indexed field missing", {{"NO: ", 1, ""}, {"QTY: ", 1, ""}}, kMaster.c_str(),
       "08-KEY FIELD CITY:  IS MISSING OR INVALID"},
      {"no field of its master", {{"OTHER: ", 3, ""}}, kMaster.c_str(), "08-KEY FIELD NO:  IS MISSING OR INVALID"},
      {"the master screen file missing", {{"NO: ", 1, ""}}, nullptr, "62-B:MAST.SCR IS MISSING"},
      {"the master screen file damaged", {{"NO: ", 1, ""}}, damaged.c_str(), "63-B:MAST.SCR IS DAMAGED"},
  };
  for (const Case& c : cases) {
    TestHost t;
    Binding result;
    bind(t, c.alt, result, c.master);
    EXPECT_EQ(result, Binding::rejected) << c.name;
    EXPECT_NE(t.row(t.state().msg_row).find(c.message), std::string::npos) << c.name << ": " << t.row(t.state().msg_row);
  }
}

}  // namespace
}  // namespace zel
