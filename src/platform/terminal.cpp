#include "platform/terminal.h"

namespace zel {

struct Terminal::State {};

Terminal::Terminal() : state_(std::make_unique<State>()) {}
Terminal::~Terminal() = default;

std::unique_ptr<Terminal> Terminal::open(std::string& error) {
  error = "the terminal backend is not built yet";
  return nullptr;
}

Key Terminal::wait(const Screen&) { throw KeysExhausted(); }
std::optional<Key> Terminal::poll(const Screen&) { return std::nullopt; }
void Terminal::discard() {}
void Terminal::show(const Screen&) {}

}  // namespace zel
