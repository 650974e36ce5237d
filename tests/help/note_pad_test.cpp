#include <gtest/gtest.h>

#include "help_fixture.h"
#include "shared/screen/line_editor.h"

namespace zel {
namespace {

const std::string kBlankLine(76, '_');

TEST(NotePad, ShowOnlyDrawsTheThreeLinesAndWaitsForNothing) {
  HelpHost h;
  h.state().note_lines(1) = "CALL BACK";
  h.state().note_lines(3) = std::string(90, 'X');  // longer than the area: shown cut
  h.screen().put(25, 1, "TITLE", Colour{7, 0});
  h.keys("");
  note_pad(h.host(), -key_code::kNotePad);
  EXPECT_EQ(h.row(22).substr(1, 78), " CALL BACK" + std::string(67, '_') + " ");
  EXPECT_EQ(h.row(23).substr(1, 78), " " + kBlankLine + " ");
  EXPECT_EQ(h.row(24).substr(1, 78), " " + std::string(76, 'X') + " ");
  EXPECT_EQ(h.screen().at(22, 3).colour, (Colour{15, 0}));
  EXPECT_EQ(h.row(25).substr(0, 6), "T     ");  // the title row is blanked from win_col
  EXPECT_EQ(h.screen().at(25, 3).colour, (Colour{0, 7}));
  EXPECT_EQ(h.row(21).find("TAKE NOTES!"), std::string::npos);
}

TEST(NotePad, EditsTheLinesInTurnAndKeepsThem) {
  struct Case { const char* keys; const char* l1; const char* l2; const char* l3; };
  for (Case c : {
           Case{"one{ENTER}{SNAP}two{END}", "ONE", "TWO", ""},
           Case{"a{ENTER}b{ENTER}c{ENTER}{SNAP}d{F1}", "D", "B", "C"},  // after line 3, line 1 again
           Case{"ab{ENTER}{BS}{SNAP}x{F3}", "XB", "", ""},              // back out of line 2: line 1 again
           Case{"ab{F2}", "AB", "", ""},
       }) {
    HelpHost h;
    h.state().state_code = 6;
    h.keys(c.keys);
    note_pad(h.host(), key_code::kNotePad);
    EXPECT_EQ(h.state().note_lines(1), c.l1) << c.keys;
    EXPECT_EQ(h.state().note_lines(2), c.l2) << c.keys;
    EXPECT_EQ(h.state().note_lines(3), c.l3) << c.keys;
    EXPECT_TRUE(h.keys_used_up()) << c.keys;
    EXPECT_EQ(h.state().state_code, 6) << c.keys;  // the caller's editor mode comes back
    for (const Screen& s : h.snaps) {
      EXPECT_EQ(s.row_text(21).substr(1, 52), "TAKE NOTES!" + std::string(15, ' ') + "PRESS  End Key  WHEN DONE" + " ");
      EXPECT_EQ(s.at(21, 2).colour, (Colour{0, 7}));
    }
    // On ending, the status line is a line again and the message area clear.
    EXPECT_EQ(h.row(21).substr(1, 78), std::string(78, '\xC4')) << c.keys;
    for (int r = 22; r <= 24; ++r) EXPECT_EQ(h.row(r), std::string(80, ' ')) << c.keys;
  }
}

// Two programs of one run: the first takes a note, the second finds it.
class NoteTaker : public Program {
 public:
  void run(Host& host) override {
    note_pad(host, key_code::kNotePad);
    host.start("ZELASK");
  }
};
class NoteReader : public Program {
 public:
  explicit NoteReader(std::string* seen) : seen_(seen) {}
  void run(Host& host) override {
    note_pad(host, -key_code::kNotePad);
    *seen_ = host.screen().row_text(22);
    note_pad(host, key_code::kNotePad);  // editing goes on from what is kept
    host.end(0);
  }

 private:
  std::string* seen_;
};

TEST(NotePad, LinesSurviveAHandOver) {
  HelpHost h;
  std::string seen;
  h.host().add_program("ZELHUB", [] { return std::make_unique<NoteTaker>(); });
  h.host().add_program("ZELASK", [&] { return std::make_unique<NoteReader>(&seen); });
  h.keys("ORDER 12{END}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}3{END}");
  EXPECT_EQ(h.host().run("ZELHUB"), 0);
  EXPECT_EQ(seen.substr(1, 10), " ORDER 12_");
  EXPECT_EQ(h.state().note_lines(1), "ORDER 123");
}

}  // namespace
}  // namespace zel
