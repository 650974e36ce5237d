#include "outside/placeholder.h"

#include "shared/screen_frame.h"

namespace zel {
namespace {

class Placeholder : public Program {
 public:
  explicit Placeholder(std::string name) : name_(std::move(name)) {}

  void run(Host& host) override {
    host.screen().set_colour(7, 0);
    show_message(host, name_ + " IS NOT AVAILABLE YET");
    host.state().state_code = 0;
    host.start(host.state().pgm_path + "ZELTOP");
  }

 private:
  std::string name_;
};

}  // namespace

ProgramFactory placeholder(std::string name) {
  return [name = std::move(name)] { return std::make_unique<Placeholder>(name); };
}

}  // namespace zel
