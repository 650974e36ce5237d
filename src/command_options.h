#pragma once
// The options of the zel command line, read the same way for the menus and
// for every job: "--name VALUE" or "--name=VALUE" for an option with a
// value, "--name" for one without, "--" before words that begin with "-".
// Every fault is a usage error with one line that names it: an option
// that is not known (with the one meant when it is close), one given
// twice, one without its value or with an empty one.

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

struct KnownOption {
  std::string_view name;   // "--home"
  std::string_view value;  // what its value is ("DIR"); empty for an option without one
};

struct CommandOptions {
  std::map<std::string, std::string, std::less<>> given;  // by name; "" for an option without a value
  std::vector<std::string> words;                          // what is not an option, in order
  std::string error;                                       // a usage error's text; empty when all is well

  bool has(std::string_view name) const { return given.find(name) != given.end(); }
};

// Reads args[from ..]; a message begins with `of`, the job's name ("" for
// the menus).
CommandOptions read_options(const std::vector<std::string>& args, std::size_t from,
                            std::initializer_list<KnownOption> known, std::string_view of);

// What a command line asks about zel itself: the help page (--help, -h) or
// the version line (--version), wherever it stands before "--" and whatever
// else the line holds, the first of them when both are given; nothing when
// neither is.
enum class AboutZel { nothing, help, version };
AboutZel asked_about(const std::vector<std::string>& args);

// The one of `known` that `word` is a slip of the keyboard away from (at
// most two letters wrong, missing or extra), or nothing.
std::string close_to(std::string_view word, const std::vector<std::string_view>& known);

}  // namespace zel
