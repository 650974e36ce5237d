/*
 * Turns an argument list into options and words, stopping at the first fault with its message. A
 * separate scan answers requests for help or the version without checking the rest of the line, so
 * it also works on a line that read_options would refuse. Unknown names go through an edit
 * distance to suggest a near one.
 */
#include "command_options.h"

#include <algorithm>

namespace zel {
namespace {

// The number of letters to change, add or drop to turn `a` into `b`.
std::size_t edit_distance(std::string_view a, std::string_view b) {
  // One row of the distance table is enough: row[j] is the cost of turning the letters of a read
  // so far into the first j of b, and diagonal keeps the value from the row above that row[j - 1]
  // has overwritten.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string close_to(std::string_view word, const std::vector<std::string_view>& known) {
  std::string best;
  std::size_t best_distance = 3;
  for (std::string_view k : known) {
    const std::size_t d = edit_distance(word, k);
    // Starting from 3 admits at most two edits, and on a tie the first name wins. The second test
    // keeps short names from matching too easily: "-xy" is 2 away from "-h", whose size is 2, so
    // it is not offered.
    if (d < best_distance && d < k.size()) {
      best_distance = d;
      best = k;
    }
  }
  return best;
}

AboutZel asked_about(const std::vector<std::string>& args) {
  for (std::size_t i = 1; i < args.size() && args[i] != "--"; ++i) {
    if (args[i] == "--help" || args[i] == "-h") return AboutZel::help;
    if (args[i] == "--version") return AboutZel::version;
  }
  return AboutZel::nothing;
}

CommandOptions read_options(const std::vector<std::string>& args, std::size_t from,
                            std::initializer_list<KnownOption> known, std::string_view of) {
  CommandOptions out;
  auto fail = [&](const std::string& why) {
    out.error = of.empty() ? why : std::string(of) + ": " + why;
    return out;
  };
  bool options_end = false;
  for (std::size_t i = from; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and an empty argument count as words.
    if (options_end || arg.size() < 2 || arg[0] != '-') {
      out.words.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_end = true;
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const KnownOption* option = nullptr;
    for (const KnownOption& s : known)
      if (s.name == name) option = &s;
    if (option == nullptr) {
      std::vector<std::string_view> names;
      for (const KnownOption& s : known) names.push_back(s.name);
      const std::string near = close_to(name, names);
      return fail("unknown option " + name + (near.empty() ? std::string() : " (did you mean " + near + "?)"));
    }
    const std::string usage = option->value.empty() ? name : name + " " + std::string(option->value);
    if (out.has(name)) return fail(name + " is given twice");
    if (option->value.empty()) {
      if (equals != std::string::npos) return fail(name + " takes no value");
      out.given.emplace(name, std::string());
      continue;
    }
    std::string value;
    if (equals != std::string::npos) {
      // The cut is at the first "=", so --query=#6=TX keeps #6=TX as its value.
      value = arg.substr(equals + 1);
    } else {
      // An option in the place of the value means the value was left out.
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)
        return fail(name + " needs a value: " + usage);
      // Moves i on so that the loop does not read the value again as a word.
      value = args[++i];
    }
    if (value.empty()) return fail(name + " needs a value, not an empty one: " + usage);
    out.given.emplace(name, value);
  }
  return out;
}

}  // namespace zel
