#pragma once
// The host of the programs: it owns what survives a hand-over (the common
// state and the machine with its open file slots) and starts programs by
// name. A program ends by Host::start, which never returns to its caller:
// it unwinds the running program, and the host loop constructs the next
// one, whose own variables start empty.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/machine.h"
#include "shared/state/common_state.h"
#include "shared/state/record_correction.h"

namespace zel {

class Host;

class Program {
 public:
  virtual ~Program() = default;
  // Runs until the program hands over (Host::start) or ends zel (Host::end).
  virtual void run(Host& host) = 0;
};

using ProgramFactory = std::function<std::unique_ptr<Program>()>;

class Host {
 public:
  // A file name the drives refuse as a link out of the home is told once,
  // with "70-NAME LINKS OUT OF THE HOME: REFUSED" and the pause.
  explicit Host(Machine& machine);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  CommonState& state() { return state_; }
  Machine& machine() { return machine_; }
  Screen& screen() { return machine_.screen; }
  Keyboard& keyboard() { return *machine_.keyboard; }
  FileSlots& files() { return machine_.files; }
  Drives& drives() { return machine_.drives; }
  Printers& printers() { return machine_.printers; }
  const Clock& clock() const { return machine_.clock; }

  // Registers a program under its name ("ZELHUB", ...).
  void add_program(std::string name, ProgramFactory make);
  bool has_program(std::string_view name) const;

  // Ends the running program and starts the one named: `pgm_path` + name,
  // or the bare name. Never returns.
  [[noreturn]] void start(std::string_view program);
  // Ends zel with an exit status. Never returns.
  [[noreturn]] void end(int status);

  // Runs programs from `first` until one ends zel; returns the exit status.
  int run(std::string first);

  // The name of the running program.
  const std::string& running() const { return running_; }

  // Data entry's correction of one stored record (record_correction.h),
  // registered with the programs.
  RecordCorrector record_corrector;

 private:
  Machine& machine_;
  CommonState state_;
  std::map<std::string, ProgramFactory, std::less<>> programs_;
  std::string running_;
  std::set<std::string, std::less<>> told_links_;
};

// The program name in a start request: what follows the drive and
// directory of `pgm_path`, in capitals.
std::string program_name(std::string_view request);

}  // namespace zel
