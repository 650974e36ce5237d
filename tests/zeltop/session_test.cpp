// zel as a person starts it: the binary on a copy of the demo home, driven
// by a key script, with the screen written to a file.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "zel_session.h"

namespace zel {
namespace {

TEST_F(Session, WalksTheTopMenuThroughTheProgramsAndPlaceholders) {
  EXPECT_EQ(run("{SNAP}op{ENTER}{SNAP}1{SNAP}{F1}{SNAP}6{SNAP}47{SNAP}{ENTER}{F3}8"), 0);
  std::vector<std::string> s = screens();
  ASSERT_EQ(s.size(), 7u);
  EXPECT_TRUE(shows(s[0], "ENTER ACCESS NAME =>____"));
  EXPECT_TRUE(shows(s[0], "WELCOME TO ZEL"));
  EXPECT_TRUE(shows(s[1], "│1. DATA ENTRY & AD_HOC REPORT      │"));
  EXPECT_TRUE(shows(s[1], "│8. END                             │"));
  EXPECT_TRUE(shows(s[1], "OPTION =>_"));
  EXPECT_TRUE(shows(s[1], "ACCESS NAME: OP"));
  EXPECT_TRUE(shows(s[2], "ENTER SCREEN NAME =>"));  // ZELHUB asks for a view; F1 leaves it
  EXPECT_TRUE(shows(s[3], "OPTION =>_"));  // back in the top menu
  EXPECT_FALSE(shows(s[3], "NOT AVAILABLE"));
  EXPECT_TRUE(shows(s[4], "1. TUTORIAL"));  // ZELORDER's help menu; 4 goes back
  EXPECT_TRUE(shows(s[5], "UTILITIES"));  // ZELTOOLS; Enter takes nothing there, F3 goes back
  EXPECT_EQ(read("stderr"), "");
}

TEST_F(Session, AScriptUsedUpWhileZelWaitsGivesStatus3) {
  EXPECT_EQ(run("abcd"), 3);
  EXPECT_TRUE(shows(screens().back(), "OPTION =>_"));
}

TEST_F(Session, ADamagedConfigurationEndsZelWithItsLine) {
  std::ofstream(dir_.path() / "home" / "zel.cfg", std::ios::app) << "frm_x = -\n";
  EXPECT_EQ(run("abcd8"), 1);
  EXPECT_TRUE(shows(read("stderr"), "zel: zel.cfg:")) << read("stderr");
  EXPECT_TRUE(shows(read("stderr"), ": unknown setting frm_x\n")) << read("stderr");
}

}  // namespace
}  // namespace zel
