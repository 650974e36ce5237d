#include <gtest/gtest.h>

#include "help_fixture.h"
#include "shared/screen/line_editor.h"

namespace zel {
namespace {

constexpr const char* kSource =
    "@topic 0.00.1 CONTENTS\n"
    "FIRST PAGE\n"
    "@topic 0.06 THE VIEW NAME\n"
    "PRESS {F1} TO GO BACK\n"
    "@topic 0.06.1 THE SELECTION MENU\n"
    "THIRD PAGE\n"
    "@topic 2.01 THE VIEW MENU\n"
    "LAST PAGE\n";

// The key shown in the heading of the page on a screen.
std::string page_key(const Screen& s) {
  std::string key = s.row_text(1).substr(2, 8);
  return key.substr(0, key.find(' '));
}

TEST(FindHelpTopic, TakesTheFirstKeyThatBeginsWithTheTopic) {
  HelpHost h;
  h.install(kSource);
  struct Case { const char* topic; int found; };
  for (Case c : {Case{"0.06", 2}, Case{"0.06.1", 3}, Case{"0.0", 1}, Case{"2.01", 4}, Case{"2", 4},
                 Case{"1.00", 0},     // between two keys
                 Case{"2.02", 0},     // above help_last_key
                 Case{"0.06.12", 0},  // longer than every key that matches so far
                 Case{"", 0}}) {
    EXPECT_EQ(find_help_topic(h.state(), c.topic), c.found) << c.topic;
  }
  h.state().help_last_key = "0.06.1";  // the configured highest key hides the rest
  EXPECT_EQ(find_help_topic(h.state(), "2.01"), 0);
  h.state().help_last_key = "2.01";
  h.state().help_rec(2) = 9;  // a record outside the file's topics is not found
  EXPECT_EQ(find_help_topic(h.state(), "0.06"), 0);
}

TEST(LoadHelpTopics, ReadsTheKeysFromThePagesAndTheHighestKey) {
  HelpHost h;
  h.install(kSource);
  EXPECT_EQ(h.state().help_info(2), 4);
  EXPECT_EQ(h.state().help_key(1), "0.00.1");
  EXPECT_EQ(h.state().help_key(3), "0.06.1");
  EXPECT_EQ(h.state().help_rec(4), 4);
  h.state().help_last_key.clear();
  EXPECT_EQ(load_help_topics(h.host()), 4);
  EXPECT_EQ(h.state().help_last_key, "2.01");
  EXPECT_FALSE(h.host().files().is_open(kHelpSlot));

  h.state().help_name = "C:NOHELP.HLP";
  EXPECT_EQ(load_help_topics(h.host()), 0);
  EXPECT_EQ(h.state().help_info(2), 0);
  EXPECT_FALSE(std::filesystem::exists(h.host().drives().drive_dir('C') / "NOHELP.HLP"));
}

TEST(ShowHelp, ReturnsAtOnceWithoutAPageToShow) {
  struct Case { const char* why; const char* topic; void (*setup)(HelpHost&); };
  const Case cases[] = {
      {"empty topic", "", [](HelpHost&) {}},
      {"longer than the selection line", "0.06.1.1.1", [](HelpHost&) {}},
      {"not found", "1.00", [](HelpHost&) {}},
      {"help not available", "0.06", [](HelpHost& h) { h.state().help_available = 0; }},
      {"no help file", "0.06", [](HelpHost& h) { h.state().help_name = "C:NOHELP.HLP"; }},
      {"record past the end of the file", "3.00", [](HelpHost& h) {
         h.state().help_info(2) = 5;  // the index promises more pages than the file has
         h.state().help_key(5) = "3.00";
         h.state().help_rec(5) = 5;
         h.state().help_last_key = "3.00";
       }},
  };
  for (const Case& c : cases) {
    HelpHost h;
    h.install(kSource);
    c.setup(h);
    h.keys("");  // any wait for a key would throw
    h.screen().print("CALLER");
    EXPECT_NO_THROW(show_help(h.host(), c.topic)) << c.why;
    EXPECT_EQ(h.row(1).substr(0, 6), "CALLER") << c.why;
    EXPECT_FALSE(h.host().files().is_open(kHelpSlot)) << c.why;
  }
}

TEST(ShowHelp, DrawsThePageWithHighlightedBraces) {
  struct Case { const char* config; Colour normal; Colour high; };
  const std::string mono = std::string(45, ' ') + "MONO";
  for (const Case& c : {Case{"", {7, 1}, {7, 4}}, Case{mono.c_str(), {7, 0}, {0, 7}}}) {
    HelpHost h;
    h.install(kSource);
    h.state().config = c.config;
    h.keys("{SNAP}L");
    show_help(h.host(), "0.06");
    ASSERT_EQ(h.snaps.size(), 1u);
    const Screen& s = h.snaps[0];
    EXPECT_EQ(s.row_text(1).substr(0, 25), "  0.06      THE VIEW NAME");
    EXPECT_EQ(s.row_text(3).substr(0, 23), "  PRESS  F1  TO GO BACK");
    for (int col = 9; col <= 12; ++col) EXPECT_EQ(s.at(3, col).colour, c.high) << col;  // " F1 "
    EXPECT_EQ(s.at(3, 8).colour, c.normal);
    EXPECT_EQ(s.at(3, 13).colour, c.normal);
    EXPECT_EQ(s.at(20, 80).colour, c.normal);  // the page covers rows 1 to 20
    EXPECT_EQ(s.row_text(2).substr(0, 1), " ");  // no frame sides or top line
    EXPECT_EQ(s.row_text(21)[0], '\xC0');         // the status line is drawn
    EXPECT_NE(s.row_text(22).find("ENTER =>"), std::string::npos);
    EXPECT_NE(s.row_text(22).find("N-NEXT PAGE"), std::string::npos);
  }
}

TEST(ShowHelp, BraceWithoutAClosingOneShowsABlankAndTheRestPlain) {
  HelpHost h;
  std::vector<HelpPage> pages(1);
  pages[0].key = "1.00";
  pages[0].lines = {"A {B} {C", "{}X}", "{ }Y"};  // built by hand: the source reader refuses these
  h.install(pages);
  h.keys("{SNAP}L");
  show_help(h.host(), "1.00");
  const Screen& s = h.snaps.at(0);
  const Colour normal{7, 1}, high{7, 4};
  EXPECT_EQ(s.row_text(3).substr(0, 10), "  A  B   C");
  for (int col = 5; col <= 7; ++col) EXPECT_EQ(s.at(3, col).colour, high) << col;
  for (int col = 8; col <= 10; ++col) EXPECT_EQ(s.at(3, col).colour, normal) << col;  // "{C" unclosed
  EXPECT_EQ(s.row_text(4).substr(0, 6), "   }X}");  // "{}" encloses nothing
  EXPECT_EQ(s.at(4, 5).colour, normal);
  EXPECT_EQ(s.row_text(5).substr(0, 6), "     Y");  // a blank is enough to highlight
  EXPECT_EQ(s.at(5, 4).colour, high);
  EXPECT_EQ(s.at(5, 6).colour, normal);
}

TEST(ShowHelp, PagesForwardAndBackInTopicOrder) {
  HelpHost h;
  h.install(kSource);
  // From 0.06: next, next (the last), next past the last (the start page
  // again), previous, previous on the first page (nothing changes), next
  // twice, F1 (the start page), an answer that is no item, leave.
  h.keys("{SNAP}N{SNAP}N{SNAP}N{SNAP}P{SNAP}P{SNAP}N{SNAP}N{SNAP}{F1}{SNAP}X{SNAP}L");
  show_help(h.host(), "0.06");
  std::vector<std::string> shown;
  for (const Screen& s : h.snaps) shown.push_back(page_key(s));
  const std::vector<std::string> expected = {"0.06",   "0.06.1", "2.01",   "0.06", "0.00.1",
                                             "0.00.1", "0.06",   "0.06.1", "0.06", "0.06"};
  EXPECT_EQ(shown, expected);
  EXPECT_TRUE(h.keys_used_up());
  EXPECT_FALSE(h.host().files().is_open(kHelpSlot));
}

TEST(ShowHelp, TopicSelection) {
  HelpHost h;
  h.install(kSource);
  h.keys("T{SNAP}2.01{ENTER}{SNAP}"  // found
         "T{ENTER}{SNAP}"             // blank answer: the option bar again
         "T1.5{ENTER}{SNAP}"          // not found: the page stays
         "T0.0{F1}{SNAP}"             // F1 drops the answer
         "T0{ENTER}{SNAP}"            // a key finds the first topic that begins with it
         "T{F3}");                    // F3 ends help
  show_help(h.host(), "0.06");
  ASSERT_EQ(h.snaps.size(), 6u);
  const Screen& prompt = h.snaps[0];
  EXPECT_EQ(prompt.row_text(22).substr(1, 26), "ENTER SELECTION =>________");
  EXPECT_EQ(prompt.row_text(24).substr(1, 50), " NOTE: ENTER  0.00.1  TO DISPLAY TABLE OF CONTENTS");
  EXPECT_EQ(page_key(h.snaps[1]), "2.01");
  EXPECT_EQ(page_key(h.snaps[2]), "2.01");
  EXPECT_NE(h.snaps[2].row_text(22).find("ENTER =>"), std::string::npos);
  EXPECT_EQ(page_key(h.snaps[3]), "2.01");
  EXPECT_EQ(page_key(h.snaps[4]), "2.01");
  EXPECT_EQ(page_key(h.snaps[5]), "0.00.1");
  EXPECT_TRUE(h.keys_used_up());
}

TEST(ShowHelp, EndsOnTheLeaveItemF2AndF3AndRestoresWhatItBorrowed) {
  for (const char* keys : {"L", "{F2}", "{F3}", "N{F3}"}) {
    HelpHost h;
    h.install(kSource);
    for (int i = 1; i <= 4; ++i) h.state().menu_items(i) = 100 + i;
    h.state().frame_style = 1;
    h.keys(keys);
    show_help(h.host(), "0.06");
    EXPECT_TRUE(h.keys_used_up()) << keys;
    EXPECT_EQ(h.state().menu_items(1), 101) << keys;
    EXPECT_EQ(h.state().menu_items(4), 104) << keys;
    EXPECT_EQ(h.state().frame_style, 1) << keys;
    EXPECT_FALSE(h.host().files().is_open(kHelpSlot)) << keys;
  }
}

TEST(ShowHelp, WithoutEnabledOptionsShowsThePageAndEnds) {
  HelpHost h;
  h.install(kSource);
  for (int item : {60, 61, 34, 78}) h.state().text_table(3, item) = "N";
  h.keys("");
  show_help(h.host(), "2.01");
  EXPECT_EQ(page_key(h.screen()), "2.01");
}

TEST(ShowHelp, ReadsTheTopicIndexFromTheFileWhenNoneIsGiven) {
  HelpHost h;
  h.install(kSource);
  h.state().help_info(2) = 0;
  h.keys("{SNAP}L");
  show_help(h.host(), "0.06.1");
  ASSERT_EQ(h.snaps.size(), 1u);
  EXPECT_EQ(page_key(h.snaps[0]), "0.06.1");
  EXPECT_EQ(h.state().help_info(2), 4);
}

TEST(ShowHelp, OpensTheFileInTheDataDirectory) {
  HelpHost h;
  h.install(kSource);
  h.state().data_dir = "SUB";
  EXPECT_EQ(help_file_name(h.state()), "C:SUBZELHELP.HLP");
  h.state().help_name = "ZELHELP.HLP";
  EXPECT_EQ(help_file_name(h.state()), "SUBZELHELP.HLP");
}

TEST(ShowHelp, TheNotePadKeyOpensTheNotePadAndComesBack) {
  HelpHost h;
  h.install(kSource);
  h.keys("{ALT-F4}remember{END}{SNAP}L");
  show_help(h.host(), "0.06");
  EXPECT_EQ(h.state().note_lines(1), "REMEMBER");
  ASSERT_EQ(h.snaps.size(), 1u);
  EXPECT_EQ(page_key(h.snaps[0]), "0.06");  // the page stays behind the option bar
  EXPECT_NE(h.snaps[0].row_text(22).find("ENTER =>"), std::string::npos);
}

}  // namespace
}  // namespace zel
