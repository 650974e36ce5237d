// The zel command: reads the options, prepares the home, chooses the
// keyboard (the terminal or a key script) and runs the programs from ZELTOP
// until the user ends zel; or runs one job on a view without a terminal.
//
//   zel [--home DIR] [--keys FILE] [--screen FILE]
//   zel check|rebuild|export|import [--home DIR] VIEW ...   (see command_help.cpp)
//   zel run [--home DIR] [--access NAME] PROCEDURE
//   zel --version | --help

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "command_help.h"
#include "command_options.h"
#include "outside/jobs/run_command.h"
#include "outside/pack/commands.h"
#include "outside/programs.h"
#include "platform/end_signals.h"
#include "platform/home_lock.h"
#include "platform/home_setup.h"
#include "platform/key_script.h"
#include "platform/terminal.h"
#include "shared/state/host.h"
#include "shared/views/view_files.h"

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

// A failure before zel starts: its message on stderr, status 1. The
// terminal's messages name zel themselves.
int fatal(const std::string& error) {
  std::cerr << (error.rfind("zel ", 0) == 0 ? "zel: " + error.substr(4) : "zel: " + error) << "\n";
  return kFatal;
}

// The home the user named or the default one: checked before anything is
// made, then made (a copy of the demo home when it is new) and locked.
int open_home(const fs::path& home, const char* argv0, zel::HomeLock& lock) {
  const fs::path demo = demo_home(argv0);
  std::string error = zel::home_problem(home, demo);
  if (error.empty() && zel::lock_home(home, lock, error) && zel::prepare_home(home, demo, error)) return 0;
  return fatal(error);
}

// Reads the options of a job (args[1] is its name) into `rq`; an empty
// result is a usage error's text.
std::string parse_job(const std::vector<std::string>& args, fs::path& home, zel::JobRequest& rq) {
  rq.command = args[1];
  const bool exporting = rq.command == "export";
  const bool importing = rq.command == "import";
  const zel::CommandOptions o =
      exporting ? zel::read_options(args, 2, {{"--home", "DIR"}, {"--query", "TEXT"}, {"--fields", "1,3,5"},
                                              {"--format", "csv|text"}}, rq.command)
      : importing ? zel::read_options(args, 2, {{"--home", "DIR"}, {"--dry-run", ""}}, rq.command)
                  : zel::read_options(args, 2, {{"--home", "DIR"}}, rq.command);
  if (!o.error.empty()) return o.error;
  if (o.has("--home")) home = o.given.at("--home");
  if (o.has("--query")) rq.query = o.given.at("--query");
  if (o.has("--fields") && !parse_columns(o.given.at("--fields"), rq.columns))
    return rq.command + ": --fields wants field numbers such as 1,3,5";
  if (o.has("--format")) {
    const std::string& f = o.given.at("--format");
    if (f == "csv") rq.format = zel::ExportFormat::csv;
    else if (f == "text") rq.format = zel::ExportFormat::text;
    else return rq.command + ": --format is csv or text, not " + f;
  }
  rq.dry_run = o.has("--dry-run");
  const std::size_t wanted = importing ? 2 : 1;
  if (o.words.size() != wanted)
    return rq.command + (importing ? " wants a view and a CSV file" : " wants one view");
  rq.view = o.words[0];
  if (wanted == 2) rq.file = o.words[1];
  return {};
}

// `zel check|rebuild|export|import ...`: the home is made and locked as
// for the menus, then the job runs on it.
int run_job_command(const std::vector<std::string>& args, const char* argv0) {
  fs::path home;
  zel::JobRequest rq;
  if (const std::string why = parse_job(args, home, rq); !why.empty()) return usage(why);
  if (home.empty()) home = default_home();
  // The file of an import is read before a new home is made for it.
  if (rq.command == "import") {
    std::error_code ec;
    if (fs::is_directory(rq.file, ec)) return fatal("import: " + rq.file + " is a directory");
    if (!std::ifstream(rq.file, std::ios::binary)) return fatal("import: cannot read " + rq.file + ": " + std::strerror(errno));
  }
  // A reader of the export that goes away ends the export, not zel.
  std::signal(SIGPIPE, SIG_IGN);
  zel::HomeLock lock;
  if (const int status = open_home(home, argv0, lock)) return status;
  return zel::run_job(home, rq, stdout, std::cerr);
}

// A word where the menus take only options: a job out of its place or a
// slip in a job's name is named as such.
std::string stray_word(const std::string& word) {
  if (zel::is_job_command(word) || word == "run") return "the job " + word + " comes first: zel " + word + " [--home DIR] ...";
  const std::string near = zel::close_to(word, {"check", "rebuild", "export", "import", "run"});
  return "unknown command " + word + (near.empty() ? std::string() : " (did you mean " + near + "?)");
}

// The key script of --keys, read whole and parsed; an empty result is
// a usage error's text.
std::string read_key_script(const std::string& file, std::vector<zel::ScriptItem>& items) {
  std::error_code ec;
  if (fs::is_directory(file, ec)) return "the key script " + file + " is a directory";
  std::ifstream in(file, std::ios::binary);
  if (!in) return "cannot read the key script " + file + ": " + std::strerror(errno);
  std::stringstream text;
  text << in.rdbuf();
  try {
    items = zel::parse_key_script(text.str());
  } catch (const zel::ScriptError& e) {
    return "key script " + file + ": " + e.what();
  }
  return {};
}

// `zel run [--home DIR] [--access NAME] PROCEDURE`: the home is made and
// locked as for the menus, then the procedure runs on it.
int run_procedure_command(const std::vector<std::string>& args, const char* argv0) {
  const zel::CommandOptions o = zel::read_options(args, 2, {{"--home", "DIR"}, {"--access", "NAME"}}, "run");
  if (!o.error.empty()) return usage(o.error);
  if (o.words.size() != 1) return usage("run wants one procedure");
  zel::RunRequest rq;
  if (o.has("--access")) rq.access = o.given.at("--access");
  rq.procedure = o.words[0];
  if (const std::string why = zel::normalise_run_request(rq); !why.empty()) return usage(why);
  const fs::path home = o.has("--home") ? fs::path(o.given.at("--home")) : default_home();
  zel::HomeLock lock;
  if (const int status = open_home(home, argv0, lock)) return status;
  return zel::run_procedure_job(home, rq, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  // Asked anywhere on the line, for the menus and the jobs alike, before
  // anything is checked or made.
  switch (zel::asked_about(args)) {
    case zel::AboutZel::help: std::cout << zel::help_text(); return 0;
    case zel::AboutZel::version: std::cout << zel::version_text() << "\n"; return 0;
    case zel::AboutZel::nothing: break;
  }
  if (argc > 1 && zel::is_job_command(argv[1])) return run_job_command(args, argv[0]);
  if (argc > 1 && args[1] == "run") return run_procedure_command(args, argv[0]);
  // Every argument is checked before anything is made: a refused start
  // leaves no home, no screen file and the terminal as it was.
  const zel::CommandOptions o =
      zel::read_options(args, 1, {{"--home", "DIR"}, {"--keys", "FILE"}, {"--screen", "FILE"}}, "");
  if (!o.error.empty()) return usage(o.error);
  if (!o.words.empty()) return usage(stray_word(o.words[0]));
  fs::path home = o.has("--home") ? fs::path(o.given.at("--home")) : default_home();
  const std::string keys_file = o.has("--keys") ? o.given.at("--keys") : std::string();
  const std::string screen_file = o.has("--screen") ? o.given.at("--screen") : std::string();

  std::vector<zel::ScriptItem> script;
  std::string error;
  if (!keys_file.empty()) {
    if (const std::string why = read_key_script(keys_file, script); !why.empty()) return usage(why);
  } else if (!zel::Terminal::usable(error)) {
    return fatal(error);
  }
  if (!screen_file.empty()) {
    std::error_code ec;
    const fs::path dir = fs::absolute(screen_file, ec).parent_path();
    if (fs::is_directory(screen_file, ec)) return usage("the screen file " + screen_file + " is a directory");
    if (!fs::is_directory(dir, ec))
      return usage("cannot write the screen file " + screen_file + ": its directory " + dir.string() + " does not exist");
    if (::access(fs::exists(screen_file, ec) ? screen_file.c_str() : dir.c_str(), W_OK) != 0)
      return usage("cannot write the screen file " + screen_file + ": " + std::strerror(errno));
  }
  // From here on SIGTERM, SIGHUP and SIGINT end zel at its next wait for a
  // key; the terminal, once open, lets them end that wait at once.
  zel::catch_end_signals(false);

  zel::HomeLock lock;
  if (const int status = open_home(home, argv[0], lock)) return status;

  std::ofstream screen_out;
  if (!screen_file.empty()) {
    screen_out.open(screen_file, std::ios::binary | std::ios::trunc);
    if (!screen_out) return usage("cannot write the screen file " + screen_file + ": " + std::strerror(errno));
  }

  std::unique_ptr<zel::Keyboard> keyboard;
  if (!keys_file.empty()) {
    keyboard = std::make_unique<zel::KeyScript>(std::move(script), [&](const zel::Screen& s) {
      screen_out << s.as_text() << "\f\n";
      screen_out.flush();
    });
  } else {
    keyboard = zel::Terminal::open(error);
    if (!keyboard) return fatal(error);
  }

  zel::Machine machine(zel::Drives(home), std::move(keyboard));
  zel::Host host(machine);
  zel::register_programs(host);
  int status = 0;
  try {
    status = host.run("ZELTOP");
  } catch (const zel::KeysEnded& e) {
    const bool script = dynamic_cast<const zel::KeysExhausted*>(&e) != nullptr;
    machine.keyboard.reset();  // gives the terminal back
    zel::keep_open_view(host);
    // A signal that came by the time the terminal is given back is what
    // ended zel, also when the terminal was seen to go first (a closed
    // window brings SIGHUP with it): its status is the one a shell gives a
    // process the signal ended.
    const int signal_number = script ? 0 : zel::end_signal();
    if (signal_number != 0) std::cerr << "zel: " << zel::EndAsked(signal_number).what() << "\n";
    else if (!script) std::cerr << "zel: " << e.what() << "\n";
    status = script ? kKeysUsedUp : signal_number != 0 ? kSignalBase + signal_number : kFatal;
  } catch (const std::exception& e) {
    machine.keyboard.reset();  // gives the terminal back before the message
    std::cerr << "zel: " << e.what() << "\n";
    status = kFatal;
  }
  machine.keyboard.reset();
  if (screen_out.is_open()) screen_out << machine.screen.as_text();
  return status;
}
