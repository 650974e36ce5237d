#include "outside/placeholder.h"

#include "shared/state/screen_frame.h"
#include "shared/views/view_files.h"

namespace zel {
namespace {

class Placeholder : public Program {
 public:
  explicit Placeholder(std::string message) : message_(std::move(message)) {}

  void run(Host& host) override {
    host.screen().set_colour(7, 0);
    show_message(host, message_);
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
  std::string message_;
};

}  // namespace

ProgramFactory placeholder(std::string message) {
  return [message = std::move(message)] { return std::make_unique<Placeholder>(message); };
}

}  // namespace zel
