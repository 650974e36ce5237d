/*
 * Checks that programs hand control to each other by name: every start builds a new program
 * object, while the common state lives on in the host. Names match without their path and in
 * either case.
 */
#include "shared/state/host.h"

#include <gtest/gtest.h>

#include "platform/key_script.h"
#include "temp_home.h"

namespace zel {
namespace {

// A program that counts its starts in the common state and hands on.
class Relay : public Program {
 public:
  Relay(std::string next, int* constructed) : next_(std::move(next)) { ++*constructed; }
  void run(Host& host) override {
    ++own_;  // a program's own variables start empty at every start
    host.state().state_code = static_cast<std::int16_t>(host.state().state_code + own_);
    if (host.state().state_code >= 5) host.end(4);
    host.start(host.state().pgm_path + next_);
  }

 private:
  std::string next_;
  int own_ = 0;
};

TEST(Host, HandOverStartsAFreshProgramAndKeepsTheCommonState) {
  TempHome home;
  Machine m(Drives(home.path()), std::make_unique<KeyScript>(std::vector<ScriptItem>{}, nullptr));
  Host host(m);
  int a = 0, b = 0;
  host.add_program("ZELHUB", [&] { return std::make_unique<Relay>("ZELASK", &a); });
  host.add_program("ZELASK", [&] { return std::make_unique<Relay>("zelhub", &b); });
  host.state().pgm_path = "C:";
  // The starts alternate and each adds 1, so the fifth ends the run at 5, with ZELHUB built three
  // times and ZELASK twice. Reused objects would add 1, 1, 2, 2 and stop at 6.
  EXPECT_EQ(host.run("C:ZELHUB"), 4);
  EXPECT_EQ(host.state().state_code, 5);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 2);
}

TEST(Host, ProgramNamesDropTheirPath) {
  EXPECT_EQ(program_name("C:ZELHUB"), "ZELHUB");
  EXPECT_EQ(program_name("zelask"), "ZELASK");
  EXPECT_EQ(program_name("B:\\PGM\\ZELORDER"), "ZELORDER");
}

}  // namespace
}  // namespace zel
