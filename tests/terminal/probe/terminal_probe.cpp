// A small program for the terminal tests: draws a frame with box characters
// and a title in reverse video through the terminal backend, then shows
// every key event it receives ("  12: EXT 59", "  13: CHR 97") and the
// number of keys so far. Ins switches to the block cursor and back; Ctrl-P
// starts a long run that looks for F1 among the keys typed ahead until it
// comes ("STOP EXT 59"), as a search does; Ctrl-Q ends the probe, and
// "probe ended" is printed once the terminal is given back.

#include <deque>
#include <iostream>
#include <optional>
#include <string>

#include "platform/end_signals.h"
#include "platform/screen.h"
#include "platform/terminal.h"

namespace {

constexpr int kFirstEventRow = 5;
constexpr int kEventRows = 18;
constexpr int kStatusRow = 23;
constexpr std::uint8_t kCtrlP = 16;
constexpr std::uint8_t kCtrlQ = 17;

void draw_frame(zel::Screen& s) {
  s.set_colour(7, 0);
  s.clear();
  std::string line(78, static_cast<char>(196));
  s.put(1, 1, "\xDA" + line + "\xBF", {7, 0});
  for (int r = 2; r <= 24; ++r) {
    s.put(r, 1, "\xB3", {7, 0});
    s.put(r, 80, "\xB3", {7, 0});
  }
  s.put(25, 1, "\xC0" + line + "\xD9", {7, 0});
  std::string title = " TERMINAL PROBE";
  title.resize(78, ' ');
  s.put(2, 2, title, {0, 7});
  s.put(3, 3, "ENTER \x11\xC4\xD9  ARROWS \x18\x19\x1A\x1B  DOUBLE \xC9\xCD\xBB  SHADE \xB0\xB1\xB2", {14, 1});
  s.put(4, 3, "BLINK", {31, 0});
}

std::string describe(const zel::Key& k) {
  return k.extended ? "EXT " + std::to_string(k.scan) : "CHR " + std::to_string(k.ch);
}

}  // namespace

int main() {
  std::string error;
  auto terminal = zel::Terminal::open(error);
  if (!terminal) {
    std::cerr << error << "\n";
    return 1;
  }
  zel::Screen screen;
  draw_frame(screen);
  std::deque<std::string> events;
  int count = 0;
  bool block = false;
  for (;;) {
    std::string status = "keys: " + std::to_string(count);
    status.resize(30, ' ');
    screen.put(kStatusRow, 3, status, {7, 0});
    screen.locate(kStatusRow, 3 + static_cast<int>(("keys: " + std::to_string(count)).size()));
    screen.show_cursor(true);
    zel::Key k;
    try {
      k = terminal->wait(screen);
    } catch (const zel::KeysEnded&) {
      break;  // hung up or asked to end
    }
    if (!k.extended && k.ch == kCtrlQ) break;
    if (k == zel::Key::ext(zel::scan::Ins)) {
      block = !block;
      screen.set_cursor_shape(block ? 0 : 6, 7);
    }
    const auto note = [&](const std::string& what) {
      ++count;
      std::string n = std::to_string(count);
      events.push_back(std::string(4 - std::min<std::size_t>(4, n.size()), ' ') + n + ": " + what);
      if (events.size() > kEventRows) events.pop_front();
    };
    note(describe(k));
    if (!k.extended && k.ch == kCtrlP) {
      const auto f1 = [](const zel::Key& key) { return key == zel::Key::ext(zel::scan::F1); };
      std::optional<zel::Key> stop;
      // A hang-up (SIGHUP) ends the run too; the wait below then ends the probe.
      while (!(stop = terminal->poll(screen, f1)) && zel::end_signal() == 0) {
      }
      if (stop) note("STOP " + describe(*stop));
    }
    for (int i = 0; i < kEventRows; ++i) {
      std::string text = i < static_cast<int>(events.size()) ? events[static_cast<std::size_t>(i)] : "";
      text.resize(20, ' ');
      screen.put(kFirstEventRow + i, 3, text, {7, 0});
    }
  }
  terminal.reset();
  std::cout << "probe ended" << std::endl;
  return 0;
}
