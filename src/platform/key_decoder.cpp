/*
 * Turns terminal input into PC keys and queues them. An Esc is held back, because with the input
 * after it it may stand for a function or Alt key; once kEscWaitMs has passed it counts as Esc
 * itself. feed does this check on its own, but while no input comes the caller must sleep no
 * longer than wait_ms and then call tick.
 */
#include "platform/key_decoder.h"

#include <algorithm>

#include "platform/codepage.h"

namespace zel {
namespace {

// Relies on the scan codes of F1 to F10 being consecutive: n = 3 gives F1 + 2. Callers check that
// n is 1 to 10.
std::uint8_t function_scan(int n) { return static_cast<std::uint8_t>(scan::F1 + n - 1); }
std::uint8_t alt_function_scan(int n) { return static_cast<std::uint8_t>(scan::AltF1 + n - 1); }

std::optional<Key> named_key(TermKey k, int n) {
  switch (k) {
    case TermKey::Up: return Key::ext(scan::Up);
    case TermKey::Down: return Key::ext(scan::Down);
    case TermKey::Left: return Key::ext(scan::Left);
    case TermKey::Right: return Key::ext(scan::Right);
    case TermKey::Home: return Key::ext(scan::Home);
    case TermKey::End: return Key::ext(scan::End);
    case TermKey::PgUp: return Key::ext(scan::PgUp);
    case TermKey::PgDn: return Key::ext(scan::PgDn);
    case TermKey::Ins: return Key::ext(scan::Ins);
    case TermKey::Del: return Key::ext(scan::Del);
    case TermKey::Enter: return Key::character(kEnter);
    case TermKey::Backspace: return Key::character(kBackspace);
    case TermKey::BackTab: return Key::ext(15);  // Shift-Tab
    case TermKey::Function:
      if (n >= 1 && n <= 10) return Key::ext(function_scan(n));
      return std::nullopt;
    case TermKey::AltFunction:
      if (n >= 1 && n <= 10) return Key::ext(alt_function_scan(n));
      return std::nullopt;
  }
  return std::nullopt;
}

// The key of a typed character; nothing for a character without an 8-bit
// form (or NUL, which no key of the PC gives as a character).
std::optional<Key> typed_key(char32_t c) {
  if (c == U'\r' || c == U'\n') return Key::character(kEnter);
  if (c == 8 || c == 127) return Key::character(kBackspace);  // terminals send DEL for Backspace
  if (c == 0) return std::nullopt;
  if (c < 32) return Key::character(static_cast<std::uint8_t>(c));  // Tab, Esc, Ctrl-letters
  auto b = from_unicode(c);
  if (!b) return std::nullopt;
  return Key::character(*b);
}

}  // namespace

void KeyDecoder::feed(const TermInput& in, std::int64_t now_ms) {
  // Comes first, so that an Esc whose wait is over becomes a key of its own instead of joining
  // this input.
  tick(now_ms);
  if (esc_since_) {
    esc_since_.reset();
    after_esc(in, now_ms);
  } else {
    plain(in, now_ms);
  }
}

void KeyDecoder::plain(const TermInput& in, std::int64_t now_ms) {
  if (!in.named && in.ch == kEsc) {
    esc_since_ = now_ms;
    return;
  }
  auto k = in.named ? named_key(in.key, in.number) : typed_key(in.ch);
  if (k) out_.push_back(*k);
}

// Esc then 3 gives F3, and Esc then x gives Alt-X. Input that forms no pair yields Esc followed by
// its own key, so nothing typed is lost.
void KeyDecoder::after_esc(const TermInput& in, std::int64_t now_ms) {
  if (in.named) {
    if (in.key == TermKey::Function && in.number >= 1 && in.number <= 10) {
      out_.push_back(Key::ext(alt_function_scan(in.number)));
      return;
    }
    out_.push_back(Key::character(kEsc));
    plain(in, now_ms);
    return;
  }
  char32_t c = in.ch;
  // Two Escs give one Esc at once, and the second starts no new wait.
  if (c == kEsc) {
    out_.push_back(Key::character(kEsc));
  } else if (c >= U'1' && c <= U'9') {
    out_.push_back(Key::ext(function_scan(static_cast<int>(c - U'0'))));
  } else if (c == U'0') {
    out_.push_back(Key::ext(scan::F10));
  } else if (c == U'n' || c == U'N') {
    // Must stand before the letter test, which would make Alt-N of it.
    out_.push_back(Key::ext(scan::AltF4));
  } else if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z')) {
    out_.push_back(Key::ext(scan::alt_letter(static_cast<char>(c))));
  } else {
    out_.push_back(Key::character(kEsc));
    plain(in, now_ms);
  }
}

void KeyDecoder::tick(std::int64_t now_ms) {
  if (esc_since_ && now_ms - *esc_since_ >= kEscWaitMs) {
    esc_since_.reset();
    out_.push_back(Key::character(kEsc));
  }
}

// Nothing means no Esc is held and no deadline applies; 0 means tick is due now.
std::optional<std::int64_t> KeyDecoder::wait_ms(std::int64_t now_ms) const {
  if (!esc_since_) return std::nullopt;
  std::int64_t left = *esc_since_ + kEscWaitMs - now_ms;
  return left > 0 ? left : 0;
}

std::optional<Key> KeyDecoder::next() {
  if (out_.empty()) return std::nullopt;
  Key k = out_.front();
  out_.pop_front();
  return k;
}

// Takes the oldest key that matches; the others keep their order.
std::optional<Key> KeyDecoder::take(const KeyWanted& wanted) {
  const auto it = std::find_if(out_.begin(), out_.end(), wanted);
  if (it == out_.end()) return std::nullopt;
  Key k = *it;
  out_.erase(it);
  return k;
}

void KeyDecoder::clear() {
  out_.clear();
  esc_since_.reset();
}

}  // namespace zel
