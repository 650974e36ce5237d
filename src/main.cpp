// The zel command: reads the options, prepares the home, chooses the
// keyboard (the terminal or a key script) and runs the programs from ZELTOP
// until the user ends zel; or runs one job on a view without a terminal.
//
//   zel [--home DIR] [--keys FILE] [--screen FILE]
//   zel check|rebuild|export|import [--home DIR] VIEW ...   (see command_help.cpp)
//   zel run [--home DIR] [--access NAME] PROCEDURE
//   zel --version | --help

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "command_help.h"
#include "outside/jobs/run_command.h"
#include "outside/pack/commands.h"
#include "outside/programs.h"
#include "platform/end_signals.h"
#include "platform/home_lock.h"
#include "platform/key_script.h"
#include "platform/terminal.h"
#include "shared/host.h"
#include "shared/view_files.h"

namespace fs = std::filesystem;

namespace {

constexpr int kUsage = 2;
constexpr int kFatal = 1;
constexpr int kKeysUsedUp = 3;
constexpr int kSignalBase = 128;

int usage(const std::string& why) {
  std::cerr << "zel: " << why << "\n" << zel::kSeeHelp << "\n";
  return kUsage;
}

// "1,3,5" as column numbers; false when it is not a list of numbers.
bool parse_columns(const std::string& text, std::vector<int>& out) {
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    if (item.empty() || item.size() > 4 || item.find_first_not_of("0123456789") != std::string::npos) return false;
    out.push_back(std::stoi(item));
  }
  return !out.empty() && text.back() != ',';
}

fs::path default_home() {
  if (const char* env = std::getenv("ZEL_HOME"); env && *env) return env;
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : ".") / ".local" / "share" / "zel";
}

// The demo home: beside the binary in a build tree, else where an installed
// zel has it (../share/zel/demo from bin/). When neither is there, the
// installed place, which is the one a user's zel should have.
fs::path demo_home(const char* argv0) {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) exe = fs::absolute(argv0, ec);
  const fs::path beside = exe.parent_path() / "demo";
  if (fs::is_directory(beside, ec)) return beside;
  return (exe.parent_path() / ZEL_INSTALLED_DEMO).lexically_normal();
}

// True when the home holds nothing but its lock file.
bool home_is_empty(const fs::path& home) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(home, ec))
    if (entry.path().filename() != zel::kHomeLockName) return false;
  return true;
}

// Makes the home directory and takes its lock, so that no other zel works
// on it (nor copies the demo home into it) at the same time.
bool lock_home(const fs::path& home, zel::HomeLock& lock, std::string& error) {
  std::error_code ec;
  fs::create_directories(home, ec);
  if (!fs::is_directory(home, ec)) {
    error = "cannot create the home " + home.string() + (ec ? ": " + ec.message() : std::string());
    return false;
  }
  return lock.acquire(home, error);
}

// An empty home becomes a copy of the demo home.
bool prepare_home(const fs::path& home, const fs::path& demo, std::string& error) {
  std::error_code ec;
  if (!home_is_empty(home)) return true;
  if (!fs::is_directory(demo, ec)) {
    error = "the demo home " + demo.string() + " is missing";
    return false;
  }
  fs::copy(demo, home, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  if (ec) {
    error = "cannot create the home " + home.string() + ": " + ec.message();
    return false;
  }
  return true;
}

// Reads the options of a job (argv[1] is its name) into `rq`; an empty
// result is a usage error's text.
std::string parse_job(int argc, char** argv, fs::path& home, zel::JobRequest& rq) {
  rq.command = argv[1];
  std::vector<std::string> words;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--home" && has_value) home = argv[++i];
    else if (arg == "--query" && has_value && rq.command == "export") rq.query = argv[++i];
    else if (arg == "--fields" && has_value && rq.command == "export") {
      if (!parse_columns(argv[++i], rq.columns)) return "--fields wants field numbers such as 1,3,5";
    } else if (arg == "--format" && has_value && rq.command == "export") {
      const std::string f = argv[++i];
      if (f == "csv") rq.format = zel::ExportFormat::csv;
      else if (f == "text") rq.format = zel::ExportFormat::text;
      else return "--format is csv or text, not " + f;
    } else if (arg == "--dry-run" && rq.command == "import") rq.dry_run = true;
    else if (arg.size() > 1 && arg[0] == '-') return "unknown or incomplete option " + arg + " of " + rq.command;
    else words.push_back(arg);
  }
  const std::size_t wanted = rq.command == "import" ? 2 : 1;
  if (words.size() != wanted)
    return rq.command + (rq.command == "import" ? " wants a view and a CSV file" : " wants one view");
  rq.view = words[0];
  if (wanted == 2) rq.file = words[1];
  return {};
}

// `zel check|rebuild|export|import ...`: the home is made and locked as
// for the menus, then the job runs on it.
int run_job_command(int argc, char** argv) {
  fs::path home;
  zel::JobRequest rq;
  if (const std::string why = parse_job(argc, argv, home, rq); !why.empty()) return usage(why);
  if (home.empty()) home = default_home();
  // A reader of the export that goes away ends the export, not zel.
  std::signal(SIGPIPE, SIG_IGN);
  std::string error;
  zel::HomeLock lock;
  if (!lock_home(home, lock, error) || !prepare_home(home, demo_home(argv[0]), error)) {
    std::cerr << "zel: " << error << "\n";
    return kFatal;
  }
  return zel::run_job(home, rq, stdout, std::cerr);
}

// `zel run [--home DIR] [--access NAME] PROCEDURE`: the home is made and
// locked as for the menus, then the procedure runs on it.
int run_procedure_command(int argc, char** argv) {
  fs::path home;
  zel::RunRequest rq;
  std::vector<std::string> words;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--home" && i + 1 < argc) home = argv[++i];
    else if (arg == "--access" && i + 1 < argc) rq.access = argv[++i];
    else if (arg.size() > 1 && arg[0] == '-') return usage("unknown or incomplete option " + arg + " of run");
    else words.push_back(arg);
  }
  if (words.size() != 1) return usage("run wants one procedure");
  rq.procedure = words[0];
  if (const std::string why = zel::normalise_run_request(rq); !why.empty()) return usage(why);
  if (home.empty()) home = default_home();
  std::string error;
  zel::HomeLock lock;
  if (!lock_home(home, lock, error) || !prepare_home(home, demo_home(argv[0]), error)) {
    std::cerr << "zel: " << error << "\n";
    return kFatal;
  }
  return zel::run_procedure_job(home, rq, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && zel::is_job_command(argv[1])) return run_job_command(argc, argv);
  if (argc > 1 && std::string(argv[1]) == "run") return run_procedure_command(argc, argv);
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::cout << zel::version_text() << "\n";
    return 0;
  }
  fs::path home;
  std::string keys_file;
  std::string screen_file;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--home" && value(v)) home = v;
    else if (arg == "--keys" && value(v)) keys_file = v;
    else if (arg == "--screen" && value(v)) screen_file = v;
    else if (arg == "--help" || arg == "-h") {
      std::cout << zel::help_text();
      return 0;
    }
    else return usage("unknown or incomplete option " + arg);
  }
  if (home.empty()) home = default_home();
  // From here on SIGTERM, SIGHUP and SIGINT end zel at its next wait for a
  // key; the terminal, once open, lets them end that wait at once.
  zel::catch_end_signals(false);

  std::string error;
  zel::HomeLock lock;
  if (!lock_home(home, lock, error) || !prepare_home(home, demo_home(argv[0]), error)) {
    std::cerr << "zel: " << error << "\n";
    return kFatal;
  }

  std::ofstream screen_out;
  if (!screen_file.empty()) {
    screen_out.open(screen_file, std::ios::binary | std::ios::trunc);
    if (!screen_out) return usage("cannot write the screen file " + screen_file);
  }

  std::unique_ptr<zel::Keyboard> keyboard;
  if (!keys_file.empty()) {
    std::ifstream in(keys_file, std::ios::binary);
    if (!in) return usage("cannot read the key script " + keys_file);
    std::stringstream text;
    text << in.rdbuf();
    try {
      auto items = zel::parse_key_script(text.str());
      keyboard = std::make_unique<zel::KeyScript>(std::move(items), [&](const zel::Screen& s) {
        screen_out << s.as_text() << "\f\n";
        screen_out.flush();
      });
    } catch (const zel::ScriptError& e) {
      return usage("key script " + keys_file + ": " + e.what());
    }
  } else {
    keyboard = zel::Terminal::open(error);
    if (!keyboard) {
      std::cerr << "zel: " << error << "\n";
      return kFatal;
    }
  }

  zel::Machine machine(zel::Drives(home), std::move(keyboard));
  zel::Host host(machine);
  zel::register_programs(host);
  int status = 0;
  try {
    status = host.run("ZELTOP");
  } catch (const zel::KeysEnded& e) {
    const bool script = dynamic_cast<const zel::KeysExhausted*>(&e) != nullptr;
    const auto* asked = dynamic_cast<const zel::EndAsked*>(&e);
    machine.keyboard.reset();  // gives the terminal back
    zel::keep_open_view(host);
    if (!script) std::cerr << "zel: " << e.what() << "\n";
    // Ended by a signal: the status a shell gives a process the signal ended.
    status = script ? kKeysUsedUp : asked ? kSignalBase + asked->signal_number : kFatal;
  } catch (const std::exception& e) {
    machine.keyboard.reset();  // gives the terminal back before the message
    std::cerr << "zel: " << e.what() << "\n";
    status = kFatal;
  }
  machine.keyboard.reset();
  if (screen_out.is_open()) screen_out << machine.screen.as_text();
  return status;
}
