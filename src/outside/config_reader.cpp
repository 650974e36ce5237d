/*
 * Parses the configuration text and fills the common state, together with the drives, printers and
 * sync level kept beside it. Each line is split into name, subscripts and raw value, checked for
 * repetition, and then handled by kind. Scalars, drives, printers and sync take effect at once,
 * while array elements wait until the scalars are complete, checked together and used to size the
 * arrays. The first error throws through config_fail, so the state may then be partly filled.
 */
#include "outside/config_reader.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>

#include "outside/settings.h"

namespace zel {
namespace {

// "name", "name(sub)" or "name(sub,sub)" = value.
struct Assignment {
  int line = 0;
  std::string name;
  std::vector<std::string> subscripts;
  bool has_subscripts = false;
  std::string_view value;  // the raw value text, a view into the file
};

Assignment split_line(const SourceLine& l, std::string_view file) {
  std::string_view text = l.text;
  // The first equals sign divides the line, so a value may hold further ones.
  std::size_t eq = text.find('=');
  if (eq == std::string_view::npos) config_fail(file, l.number, "not a setting (name = value)");
  Assignment a;
  a.line = l.number;
  a.value = text.substr(eq + 1);
  std::string_view lhs = trim(text.substr(0, eq));
  if (std::size_t open = lhs.find('('); open != std::string_view::npos) {
    if (lhs.back() != ')') config_fail(file, l.number, "bad subscript in " + std::string(lhs));
    a.has_subscripts = true;
    // For "help_layout(1,2)" the bracket is at 11 and the length is 16, so 16 - 11 - 2 = 3
    // characters remain: "1,2".
    std::string_view inner = lhs.substr(open + 1, lhs.size() - open - 2);
    // Empty brackets yield one empty subscript rather than none; the method that handles the
    // setting then rejects it.
    for (;;) {
      std::size_t comma = inner.find(',');
      a.subscripts.emplace_back(trim(inner.substr(0, comma)));
      if (comma == std::string_view::npos) break;
      inner = inner.substr(comma + 1);
    }
    lhs = trim(lhs.substr(0, open));
  }
  if (lhs.empty()) config_fail(file, l.number, "a setting without a name");
  for (char c : lhs)
    if (!(std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_'))
      config_fail(file, l.number, "unknown setting " + std::string(lhs));
  a.name = lhs;
  return a;
}

// from_chars accepts no plus sign, so one is removed first. The whole text must be used up: "12"
// is a number, while "12x" and an empty text give nullopt.
std::optional<long> whole_number(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  long v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

std::optional<double> real_number(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars also reads "inf" and "nan", which the isfinite test keeps out.
  if (ec != std::errc() || end != s.data() + s.size() || s.empty() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::string range_text(double low, double high) {
  auto num = [](double d) {
    std::string s = std::to_string(d);
    // to_string writes six decimals, so 100 arrives as "100.000000". The point stops the removal
    // of zeros, leaving "100.", and the next line takes the point away; 0.5 stays "0.5".
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
  };
  return num(low) + " to " + num(high);
}

// Serves a single read: the configuration is moved out at the end, and the file name and the state
// are only referred to, so both must outlive the object.
class Reader {
 public:
  Reader(std::string_view file, CommonState& state) : file_(file), st_(state) {}

  Configuration read(std::string_view text) {
    const std::vector<SourceLine> lines = content_lines(text);  // the assignments view into these
    std::vector<Assignment> arrays;
    for (const SourceLine& l : lines) {
      Assignment a = split_line(l, file_);
      note_once(a);
      if (const ScalarSetting* s = find_scalar_setting(a.name)) {
        if (a.has_subscripts) fail(a, a.name + " takes no subscript");
        set_scalar(*s, a);
        // seen_ keeps only a view of its key. It must therefore be the name held by the setting
        // entry, since a.name is gone after this pass of the loop.
        seen_[s->name] = a.line;
      } else if (find_array_setting(a.name)) {
        // The bounds are not known yet, because a limit may be set further down in the file.
        arrays.push_back(a);
      } else if (a.name == "drive") {
        add_drive(a);
      } else if (a.name == "printer") {
        add_printer(a);
      } else if (a.name == "sync") {
        set_sync(a);
      } else {
        fail(a, "unknown setting " + a.name);
      }
    }
    // The order matters from here on. The joint checks rely on every scalar being set, the arrays
    // take their size from checked values, the elements are tested against those sizes, and the
    // help layout check needs the bound of a sized array.
    check_complete();
    check_together();
    st_.dimension_arrays();
    for (const Assignment& a : arrays) set_element(*find_array_setting(a.name), a);
    check_help_layout();
    return std::move(config_);
  }

 private:
  [[noreturn]] void fail(const Assignment& a, const std::string& what) const { config_fail(file_, a.line, what); }
  // Reports a problem found after the lines were read, at the line that set the given scalar.
  // Without such a line it passes 0, and the message names only the file.
  [[noreturn]] void fail_at(std::string_view setting, const std::string& what) const {
    auto it = seen_.find(setting);
    config_fail(file_, it == seen_.end() ? 0 : it->second, what);
  }

  // Every setting (and every array element) is set once.
  void note_once(const Assignment& a) {
    // The key is rebuilt from trimmed parts, so "help_layout( 1, 2 )" and "help_layout(1,2)" count
    // as the same element, while (1,2) and (1,3) remain distinct.
    std::string key = a.name;
    if (a.has_subscripts) {
      key += "(";
      for (std::size_t i = 0; i < a.subscripts.size(); ++i) key += (i ? "," : "") + a.subscripts[i];
      key += ")";
    }
    // emplace leaves an existing entry alone, so on a repeat the iterator still gives the line of
    // the first setting.
    auto [it, fresh] = lines_.emplace(key, a.line);
    if (!fresh) fail(a, key + " is set twice (first on line " + std::to_string(it->second) + ")");
  }

  void set_scalar(const ScalarSetting& s, const Assignment& a) {
    // The type of the member pointer selects the branch at compile time: a Text is converted to
    // the character set, an int16_t needs a whole number, and any other type takes a real number.
    // The limits of the setting apply to the two numeric branches only.
    std::visit(
        [&](auto member) {
          using T = std::remove_reference_t<decltype(st_.*member)>;
          if constexpr (std::is_same_v<T, Text>) {
            st_.*member = to_codepage(raw_value(a.value, true, file_, a.line), file_, a.line);
          } else {
            std::string_view v = raw_value(a.value, true, file_, a.line);
            if constexpr (std::is_same_v<T, std::int16_t>) {
              auto n = whole_number(v);
              if (!n || *n < s.low || *n > s.high)
                fail(a, "bad number for " + a.name + ": a whole number from " + range_text(s.low, s.high));
              // The limits were tested on the wider value, so the cast comes only after the number
              // has been accepted.
              st_.*member = static_cast<std::int16_t>(*n);
            } else {
              auto x = real_number(v);
              if (!x || *x < s.low || *x > s.high)
                fail(a, "bad number for " + a.name + ": a number from " + range_text(s.low, s.high));
              st_.*member = static_cast<T>(*x);
            }
          }
        },
        s.member);
  }

  std::vector<int> subscripts_of(const ArraySetting& s, const Assignment& a) const {
    std::string shape = s.subscripts == 1 ? "(n)" : "(k,j)";
    if (!a.has_subscripts || static_cast<int>(a.subscripts.size()) != s.subscripts)
      fail(a, "bad subscript: " + a.name + " is set as " + a.name + shape);
    std::vector<int> subs;
    for (const std::string& t : a.subscripts) {
      auto n = whole_number(t);
      // This only confines a subscript to what a positive 16-bit number can hold; set_element
      // tests the real upper bound against the sized array.
      if (!n || *n < 1 || *n > 32767) fail(a, "bad subscript " + t + " of " + a.name);
      subs.push_back(static_cast<int>(*n));
    }
    return subs;
  }

  void set_element(const ArraySetting& s, const Assignment& a) {
    std::vector<int> sub = subscripts_of(s, a);
    auto out_of_range = [&](const auto& arr) {
      std::string upper;
      // Lists one upper bound per dimension, so an array of 5 by 21 is reported as "5,21".
      for (int k = 0; k < s.subscripts; ++k) upper += (k ? "," : "") + std::to_string(arr.upper(static_cast<std::size_t>(k)));
      fail(a, "bad subscript: " + a.name + " runs from 1 to (" + upper + ")");
    };
    std::visit(
        [&](auto member) {
          auto& arr = st_.*member;
          using A = std::remove_reference_t<decltype(arr)>;
          std::string_view v = raw_value(a.value, true, file_, a.line);
          if constexpr (std::is_same_v<A, TextArray<1>>) {
            // The bound is tested before the element is touched, here and in both number branches.
            if (!arr.contains(sub[0])) out_of_range(arr);
            arr(sub[0]) = to_codepage(v, file_, a.line);
          } else {
            auto n = whole_number(v);
            // Array elements are held to the 16-bit range alone; no narrower limits are looked up
            // for them.
            if (!n || *n < -32768 || *n > 32767) fail(a, "bad number for " + a.name + ": a whole number");
            auto value = static_cast<std::int16_t>(*n);
            if constexpr (std::is_same_v<A, IntArray<1>>) {
              if (!arr.contains(sub[0])) out_of_range(arr);
              arr(sub[0]) = value;
            } else {
              if (!arr.contains(sub[0], sub[1])) out_of_range(arr);
              arr(sub[0], sub[1]) = value;
            }
          }
        },
        s.member);
  }

  void add_drive(const Assignment& a) {
    if (a.subscripts.size() != 1 || a.subscripts[0].size() != 1 ||
        !std::isalpha(static_cast<unsigned char>(a.subscripts[0][0])))
      fail(a, "bad subscript: a drive is set as drive(X) with a letter X");
    // The directory keeps its UTF-8 bytes, unlike the texts of the common state, which go through
    // to_codepage.
    std::string dir(raw_value(a.value, true, file_, a.line));
    if (dir.empty()) fail(a, "drive(" + a.subscripts[0] + ") needs a directory");
    // The letter is stored as a capital, so drive(b) names drive B.
    config_.drives.push_back({static_cast<char>(std::toupper(static_cast<unsigned char>(a.subscripts[0][0]))), dir});
  }

  void set_sync(const Assignment& a) {
    if (a.has_subscripts) fail(a, "sync takes no subscript");
    const std::string v(raw_value(a.value, true, file_, a.line));
    if (v == "full")
      config_.sync = SyncLevel::full;
    else if (v == "normal")
      config_.sync = SyncLevel::normal;
    else if (v == "off")
      config_.sync = SyncLevel::off;
    else
      fail(a, "sync must be full, normal or off");
  }

  void add_printer(const Assignment& a) {
    if (a.subscripts.size() != 1 || a.subscripts[0].empty())
      fail(a, "bad subscript: a printer is set as printer(DEVICE:)");
    // Either the command or the file of the route gets filled, not both. "plain | lp -d office"
    // first loses its mark, leaving "| lp -d office", and ends as the plain command "lp -d
    // office".
    std::string_view v = raw_value(a.value, true, file_, a.line);
    PrinterRoute route;
    // "plain" before the file or the command marks a plain-text destination.
    if (v.size() > 6 && v.substr(0, 6) == "plain " ) {
      route.plain = true;
      v = trim(v.substr(6));
    }
    if (!v.empty() && v.front() == '|') {
      route.command = std::string(trim(v.substr(1)));
      if (route.command.empty()) fail(a, "printer(" + a.subscripts[0] + ") needs a command after |");
    } else {
      if (v.empty()) fail(a, "printer(" + a.subscripts[0] + ") needs a file or | command");
      route.file = std::string(v);
    }
    config_.printers.push_back({a.subscripts[0], route});
  }

  void check_complete() const {
    std::string missing;
    for (const ScalarSetting& s : scalar_settings())
      if (!seen_.count(s.name)) missing += (missing.empty() ? "" : ", ") + std::string(s.name);
    if (!missing.empty()) config_fail(file_, 0, "missing setting " + missing);
  }

  // Values that only make sense together with others.
  void check_together() const {
    for (std::string_view frame : {"frm_h", "frm_v", "frm_tl", "frm_tr", "frm_bl", "frm_br"}) {
      // The lookup result is used without a null test, and std::get throws for another member
      // type, so each name in the list must be a scalar setting of type Text.
      const Text& t = st_.*std::get<Text CommonState::*>(find_scalar_setting(frame)->member);
      if (t.size() != 1) fail_at(frame, std::string(frame) + " must be one character");
    }
    // Columns count from 1: a window at column 5 with width 76 ends at 5 + 76 - 1 = 80 and just
    // fits a screen 80 wide.
    if (st_.win_col + st_.win_width - 1 > st_.scr_width)
      fail_at("win_width", "the text window (win_col + win_width - 1) runs past scr_width");
    // With msg_row 22 the rows 21 to 24 are refused.
    if (st_.title_row >= st_.msg_row - 1 && st_.title_row <= st_.msg_row + 2)
      fail_at("title_row", "title_row lies on the status line or the message area");
    if (st_.cfg_group_capacity % 2 != 0) fail_at("cfg_group_capacity", "cfg_group_capacity must be even");
    // xlat_to may be longer than xlat_from, but not shorter.
    if (st_.xlat_to.size() < st_.xlat_from.size())
      fail_at("xlat_to", "xlat_to must hold a partner for every character of xlat_from");
    if (st_.compute_ops.size() != 7) fail_at("compute_ops", "compute_ops must be seven operator characters");
    if (st_.last_drive.size() != 1 || st_.last_drive[0] < 'A' || st_.last_drive[0] > 'Z')
      fail_at("last_drive", "last_drive must be one capital letter");
    if (st_.data_drive.size() != 1 || !(st_.data_drive == " " || (st_.data_drive[0] >= 'A' && st_.data_drive[0] <= 'Z')))
      fail_at("data_drive", "data_drive must be a blank or one capital letter");
    for (std::string_view path : {"adm_path", "pgm_path"}) {
      const Text& t = st_.*std::get<Text CommonState::*>(find_scalar_setting(path)->member);
      // The length is tested first, so the first two characters can be read; "C:" alone is enough.
      if (t.size() < 2 || t[1] != ':' || t[0] < 'A' || t[0] > 'Z')
        fail_at(path, std::string(path) + " must begin with a drive (a capital letter and \":\")");
    }
  }

  void check_help_layout() const {
    // upper counts dimensions from 0, so upper(1) is the bound of the second subscript, the layout
    // line.
    if (st_.help_available > st_.help_layout.upper(1))
      fail_at("help_available", "help_available is above the " + std::to_string(st_.help_layout.upper(1)) +
                                    " layout lines of help_layout");
    if (st_.help_layout_no > st_.help_available)
      fail_at("help_layout_no", "help_layout_no must be one of the help_available layout lines");
  }

  std::string_view file_;
  CommonState& st_;
  Configuration config_;
  // Holds every assignment by its full key, array elements included, to find repeats; seen_ holds
  // only scalars and serves the completeness test and error lines.
  std::map<std::string, int, std::less<>> lines_;
  std::map<std::string_view, int, std::less<>> seen_;
};

}  // namespace

Configuration read_configuration(std::string_view text, std::string_view file_name, CommonState& state) {
  return Reader(file_name, state).read(text);
}

}  // namespace zel
