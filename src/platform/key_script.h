#pragma once
// The headless keyboard: keys read from a key script. A script is UTF-8
// text; every character is typed as it stands, line ends are ignored, and
// braces name keys ({ENTER}, {F1}, {ALT-X}, ...), ask for a snapshot of the
// screen ({SNAP}), hold a comment ({#...}) or give a literal brace ({{).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace zel {

struct ScriptItem {
  bool snap = false;  // a snapshot of the screen, not a key
  Key key;
};

// A script that cannot be parsed; the message names its line and column.
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Parses a whole script; throws ScriptError with "line L, column C: ...".
std::vector<ScriptItem> parse_key_script(std::string_view text);

class KeyScript : public Keyboard {
 public:
  // `snapshot` receives the screen each time the script asks for one.
  KeyScript(std::vector<ScriptItem> items, std::function<void(const Screen&)> snapshot);

  // Snapshots asked for come first; then, once a signal has asked zel to
  // end (end_signals.h), EndAsked instead of the next key.
  Key wait(const Screen& screen) override;
  // A script is the user's future, not typing ahead: nothing is ever waiting.
  std::optional<Key> poll(const Screen&, const KeyWanted&) override { return std::nullopt; }
  void show(const Screen&) override {}

  bool used_up() const { return next_ == items_.size(); }

 private:
  std::vector<ScriptItem> items_;
  std::size_t next_ = 0;
  std::function<void(const Screen&)> snapshot_;
};

}  // namespace zel
