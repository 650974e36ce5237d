/*
 * Runs registered programs one after another over one machine and one common state. Host::start
 * and Host::end throw file-local types that unwind the program to the loop in Host::run, which
 * then builds the next program or returns the status. While the host lives, a callback on the
 * drives reports refused links.
 */
#include "shared/state/host.h"

#include <cctype>
#include <stdexcept>

#include "shared/state/screen_frame.h"

namespace zel {
namespace {

// Unwinds the running program; caught only by Host::run.
struct HandOver {
  std::string program;
};
// Like HandOver, this is no std::exception: a program's handler for that type lets it pass, but a
// catch-all would stop it.
struct EndZel {
  int status;
};

}  // namespace

std::string program_name(std::string_view request) {
  std::size_t cut = request.find_last_of(":\\/");
  std::string_view base = cut == std::string_view::npos ? request : request.substr(cut + 1);
  std::string out;
  for (char c : base) out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return out;
}

Host::Host(Machine& machine) : machine_(machine) {
  machine_.drives.on_link_refused([this](std::string_view name, const std::filesystem::path&) {
    std::string shown;
    for (char c : name) shown.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    // Names are compared in capitals, so another spelling of the same name is not told again.
    if (!told_links_.insert(shown).second) return;
    show_message(*this, "70-" + shown + " LINKS OUT OF THE HOME: REFUSED");
  });
}

// The callback captures this, so it must not outlast the host.
Host::~Host() { machine_.drives.on_link_refused(nullptr); }

void Host::add_program(std::string name, ProgramFactory make) { programs_[std::move(name)] = std::move(make); }

bool Host::has_program(std::string_view name) const { return programs_.find(name) != programs_.end(); }

void Host::start(std::string_view program) { throw HandOver{program_name(program)}; }

void Host::end(int status) { throw EndZel{status}; }

int Host::run(std::string first) {
  std::string next = program_name(first);
  for (;;) {
    // The name looked up is in capitals; a program registered in other letters is not found.
    auto it = programs_.find(next);
    if (it == programs_.end()) throw std::runtime_error("cannot start program " + next);
    running_ = next;
    try {
      // Being local to the try block, the program is destroyed before the next one is built.
      std::unique_ptr<Program> program = it->second();
      program->run(*this);
      // A program that returns without handing over ends zel.
      return 0;
    } catch (const HandOver& h) {
      next = h.program;
    } catch (const EndZel& e) {
      return e.status;
    }
  }
}

}  // namespace zel
