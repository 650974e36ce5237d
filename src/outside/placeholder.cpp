#include "outside/placeholder.h"

#include "shared/screen_frame.h"
#include "shared/view_files.h"

namespace zel {
namespace {

class Placeholder : public Program {
 public:
  explicit Placeholder(std::string name) : name_(std::move(name)) {}

  void run(Host& host) override {
    host.screen().set_colour(7, 0);
    show_message(host, name_ + " IS NOT AVAILABLE YET");
    // Data entry hands over with its view open and the loaded index group
    // and the counters possibly not yet on disk; ZELHUB ends data entry,
    // which writes them, as when the user ends it.
    if (host.files().is_open(view_slot::kIndex)) {
      host.state().state_code = 110;
      host.state().return_code = 0;
      host.start(host.state().pgm_path + "ZELHUB");
    }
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
