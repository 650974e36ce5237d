/*
 * Checks how script text becomes a list of keys and snapshot marks, and how KeyScript hands that
 * list out. The parser tests compare whole lists or the exact text of a ScriptError. The last test
 * feeds a parsed list to wait and poll and counts the snapshot callbacks.
 */
#include "platform/key_script.h"

#include <gtest/gtest.h>

#include "platform/screen.h"

namespace zel {
namespace {

TEST(KeyScript, CharactersNamedKeysCommentsAndBraces) {
  // Line ends yield no key: of the line feed and {ENTER} only the latter gives the 13. {#note}
  // leaves no item, and in {{{ALT-Q} two braces make one literal brace before the third opens a
  // name.
  auto items = parse_key_script("ab\n{ENTER}{F1}{ALT-F4}{#note}{{{ALT-Q}{ALT-0}\r\n\u00E9{SNAP}{DEL}{CTRL-K}");
  std::vector<ScriptItem> want = {
      {false, Key::character('a')}, {false, Key::character('b')}, {false, Key::character(13)},
      {false, Key::ext(59)},        {false, Key::ext(107)},       {false, Key::character('{')},
      {false, Key::ext(16)},        {false, Key::ext(129)},       {false, Key::character(130)},
      {true, {}},                   {false, Key::ext(83)},        {false, Key::character(11)}};
  ASSERT_EQ(items.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(items[i].snap, want[i].snap) << i;
    EXPECT_EQ(items[i].key, want[i].key) << i;
  }
}

TEST(KeyScript, MalformedScriptsNameLineAndColumn) {
  struct Case { const char* text; const char* message; };
  // The position is that of the opening brace or bad character: cd fills columns 1 and 2, so {F11}
  // is at column 3.
  for (Case c : {Case{"ab\ncd{F11}", "line 2, column 3: unknown key {F11}"},
                 Case{"{ENTER", "line 1, column 1: a brace that is never closed"},
                 Case{"x\n\n  \u4E2D", "line 3, column 3: a character that has no 8-bit form"},
                 Case{"{EN\nTER}", "line 1, column 1: a key name that runs over a line end"}}) {
    try {
      parse_key_script(c.text);
      ADD_FAILURE() << c.text;
    } catch (const ScriptError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(KeyScript, SnapshotsAreTakenWhenTheNextKeyIsAwaitedAndTheEndIsReported) {
  int snaps = 0;
  KeyScript k(parse_key_script("x{SNAP}{SNAP}"), [&](const Screen&) { ++snaps; });
  Screen s;
  EXPECT_EQ(k.wait(s), Key::character('x'));
  EXPECT_EQ(snaps, 0);
  // Only the two snapshots are left, so even a filter that accepts every key gets nothing.
  EXPECT_FALSE(k.poll(s, [](const Key&) { return true; }).has_value());
  EXPECT_THROW(k.wait(s), KeysExhausted);
  EXPECT_EQ(snaps, 2);
  EXPECT_TRUE(k.used_up());
}

}  // namespace
}  // namespace zel
