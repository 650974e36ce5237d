/*
 * Feeds terminal inputs to a KeyDecoder and compares the keys that come out, either characters or
 * extended codes. Decoded keys queue up, and next hands them out in order while take picks one
 * from among them. Esc is the input that has to wait: what follows it, or the passing of its time,
 * decides whether it is a key of its own or a prefix. Time is an argument of the calls, so the
 * tests never sleep.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zel {
namespace {

using In = TermInput;

// Feeds inputs that arrive together and returns every key decoded, with a
// waiting Esc left waiting.
std::vector<Key> decode(const std::vector<In>& inputs, KeyDecoder& d, std::int64_t at = 0) {
  // All inputs get the same time, so an Esc can never expire between two of them.
  for (const In& in : inputs) d.feed(in, at);
  std::vector<Key> out;
  while (auto k = d.next()) out.push_back(*k);
  return out;
}

In ch(char32_t c) { return In::character(c); }

TEST(KeyDecoder, TypedCharactersAndNamedKeys) {
  struct Case {
    const char* what;
    std::vector<In> in;
    std::vector<Key> want;
  };
  // Function n gives extended code 58 + n and AltFunction n gives 103 + n, so F10 is 68 and Alt-F4
  // is 107. Inputs without a key vanish silently: of the four Unicode inputs only two come out.
  const std::vector<Case> cases = {
      {"letters and digits", {ch('a'), ch('Z'), ch('5'), ch(' ')},
       {Key::character('a'), Key::character('Z'), Key::character('5'), Key::character(' ')}},
      {"Enter as CR, LF or the keypad key", {ch('\r'), ch('\n'), In::of(TermKey::Enter)},
       {Key::character(13), Key::character(13), Key::character(13)}},
      {"Backspace as BS, DEL or the named key", {ch(8), ch(127), In::of(TermKey::Backspace)},
       {Key::character(8), Key::character(8), Key::character(8)}},
      {"Tab and Ctrl-letters pass through", {ch('\t'), ch(1)}, {Key::character(9), Key::character(1)}},
      {"Unicode through the code page; none for the rest", {ch(U'\u00E9'), ch(U'\u20AC'), ch(U'\u2500'), ch(0)},
       {Key::character(130), Key::character(196)}},
      {"cursor keys", {In::of(TermKey::Up), In::of(TermKey::Down), In::of(TermKey::Left), In::of(TermKey::Right)},
       {Key::ext(72), Key::ext(80), Key::ext(75), Key::ext(77)}},
      {"page keys", {In::of(TermKey::Home), In::of(TermKey::End), In::of(TermKey::PgUp), In::of(TermKey::PgDn),
                     In::of(TermKey::Ins), In::of(TermKey::Del), In::of(TermKey::BackTab)},
       {Key::ext(71), Key::ext(79), Key::ext(73), Key::ext(81), Key::ext(82), Key::ext(83), Key::ext(15)}},
      {"function keys; out of range ones are dropped",
       {In::of(TermKey::Function, 1), In::of(TermKey::Function, 10), In::of(TermKey::Function, 11),
        In::of(TermKey::AltFunction, 1), In::of(TermKey::AltFunction, 4), In::of(TermKey::AltFunction, 10),
        In::of(TermKey::AltFunction, 0)},
       {Key::ext(59), Key::ext(68), Key::ext(104), Key::ext(107), Key::ext(113)}},
  };
  for (const Case& c : cases) {
    KeyDecoder d;
    EXPECT_EQ(decode(c.in, d), c.want) << c.what;
  }
}

TEST(KeyDecoder, EscapeSequences) {
  struct Case {
    const char* what;
    std::vector<In> in;
    std::vector<Key> want;
  };
  // Alt codes follow the place of a key on the keyboard, not the alphabet: q is 16 and x is 45. N
  // is the exception and gives 107, the code of Alt-F4. In the case with three Escs the first two
  // are used up as one key, so the third starts a new prefix for the 1.
  const std::vector<Case> cases = {
      {"Esc 1 .. 9 are F1 .. F9", {ch(27), ch('1'), ch(27), ch('4'), ch(27), ch('9')},
       {Key::ext(59), Key::ext(62), Key::ext(67)}},
      {"Esc 0 is F10", {ch(27), ch('0')}, {Key::ext(68)}},
      {"Esc N in either case is the note-pad key", {ch(27), ch('N'), ch(27), ch('n')},
       {Key::ext(107), Key::ext(107)}},
      {"Esc letter is Alt with it, either case", {ch(27), ch('x'), ch(27), ch('X'), ch(27), ch('q')},
       {Key::ext(45), Key::ext(45), Key::ext(16)}},
      {"Esc F4 is Alt-F4 (how some terminals send Alt)", {ch(27), In::of(TermKey::Function, 4)}, {Key::ext(107)}},
      {"Esc Esc is one Esc", {ch(27), ch(27)}, {Key::character(27)}},
      {"Esc Esc Esc 1 is Esc then F1", {ch(27), ch(27), ch(27), ch('1')}, {Key::character(27), Key::ext(59)}},
      {"Esc then another key is Esc and that key", {ch(27), In::of(TermKey::Up), ch(27), ch('\r'), ch(27), ch('-')},
       {Key::character(27), Key::ext(72), Key::character(27), Key::character(13), Key::character(27),
        Key::character('-')}},
      {"Esc then a character without an 8-bit form is Esc alone", {ch(27), ch(U'\u20AC'), ch('a')},
       {Key::character(27), Key::character('a')}},
      {"Esc then Alt-F4 is Esc and Alt-F4", {ch(27), In::of(TermKey::AltFunction, 4)},
       {Key::character(27), Key::ext(107)}},
  };
  for (const Case& c : cases) {
    KeyDecoder d;
    EXPECT_EQ(decode(c.in, d), c.want) << c.what;
    // No wait time means that no Esc is pending: each case must end fully decided.
    EXPECT_FALSE(d.wait_ms(0)) << c.what;
  }
}

TEST(KeyDecoder, LoneEscBecomesEscWhenItsTimeIsUp) {
  KeyDecoder d;
  EXPECT_FALSE(d.wait_ms(0));
  d.feed(ch(27), 1000);
  EXPECT_FALSE(d.next());
  // Of the wait that began at 1000, 400 ms are gone at 1400. The ticks below fix the whole wait at
  // 1000 ms: at 1999 the Esc is still held, at 2000 it is released.
  EXPECT_EQ(d.wait_ms(1400), KeyDecoder::kEscWaitMs - 400);
  d.tick(1999);
  EXPECT_FALSE(d.next()) << "still waiting for its follower";
  d.tick(2000);
  EXPECT_EQ(d.next(), Key::character(27));
  EXPECT_FALSE(d.wait_ms(2000));

  // A follower that arrives too late is a key of its own.
  d.feed(ch(27), 5000);
  // No tick comes between the two, so feed itself must notice that 1500 ms have passed and release
  // the Esc first; otherwise this would become F1.
  d.feed(ch('1'), 6500);
  EXPECT_EQ(d.next(), Key::character(27));
  EXPECT_EQ(d.next(), Key::character('1'));
  EXPECT_FALSE(d.next());
}

TEST(KeyDecoder, ClearDropsDecodedKeysAndAWaitingEsc) {
  KeyDecoder d;
  d.feed(ch('a'), 0);
  d.feed(ch(27), 0);
  d.clear();
  EXPECT_FALSE(d.next());
  EXPECT_FALSE(d.wait_ms(0));
  d.feed(ch('1'), 10);
  // Had the Esc outlived clear, the 1 arriving 10 ms later would have come out as F1.
  EXPECT_EQ(d.next(), Key::character('1'));
}

// A long run looks for F1 among the keys typed ahead: it is found behind
// others, which stay in the order typed; nothing is taken when it is not
// there, and a waiting Esc may still become it.
TEST(KeyDecoder, TakeFindsTheWantedKeyAndLeavesTheOthersInOrder) {
  const auto f1 = [](const Key& k) { return k == Key::ext(scan::F1); };
  KeyDecoder d;
  for (const In& in : {ch('a'), In::of(TermKey::Function, 1), ch('b'), In::of(TermKey::Function, 1)}) d.feed(in, 0);
  // The queue is a, F1, b, F1. The first take leaves a, b, F1; once a is read, the second take
  // reaches past b, and the third finds nothing and leaves b in place.
  EXPECT_EQ(d.take(f1), Key::ext(scan::F1));
  EXPECT_EQ(d.next(), Key::character('a'));
  EXPECT_EQ(d.take(f1), Key::ext(scan::F1));
  EXPECT_FALSE(d.take(f1));
  EXPECT_EQ(d.next(), Key::character('b'));
  d.feed(ch(27), 0);
  // Looking for a key must not force the pending Esc out, or the 1 that follows could no longer
  // turn it into F1.
  EXPECT_FALSE(d.take(f1));
  d.feed(ch('1'), 10);
  EXPECT_EQ(d.take(f1), Key::ext(scan::F1));
  EXPECT_FALSE(d.next());
}

}  // namespace
}  // namespace zel
