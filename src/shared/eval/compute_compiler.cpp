#include "shared/eval/compute_compiler.h"

#include <string_view>
#include <vector>

#include "shared/state/convert.h"
#include "shared/screen/field_colour.h"
#include "shared/state/host.h"
#include "shared/state/screen_frame.h"

namespace zel {

namespace {

constexpr std::size_t kMaxConstant = 16;  // characters of a constant, its sign included
constexpr int kMaxFieldDigits = 4;        // digits of a field number after "#"

// One operand of the expression: the text from just after the operator
// before it to just before the closing parentheses before the next one.
struct Operand {
  std::size_t start = 0;
  std::size_t end = 0;  // one past the last character
  int op = 0;           // code of the operator before it; 0 for the first
  int set = 1;          // the innermost set holding its last character
};

// A parenthesis set: its opening and closing positions and the set that
// encloses it (0 for set 1, which spans the whole expression).
struct Set {
  std::size_t open = 0;
  std::size_t close = 0;
  int parent = 0;
};

// The compilation of one statement. Every step returns 0 or the number of
// its message; nothing reaches the common state until all steps have passed.
class StatementCompiler {
 public:
  StatementCompiler(CommonState& state, int f, int c) : st_(state), f_(f), c_(c) {}

  ComputeError run() {
    int number = admit();
    if (number == 0) number = read_expression();
    if (number == 0) number = count_parentheses();
    if (number == 0) number = count_operations();
    if (number == 0) number = find_sets();
    if (number == 0) number = cut_operands();
    if (number == 0) number = place_operands();
    if (number == 0) number = read_contents();
    if (number != 0) return ComputeError{number, number == 17 ? bad_operand_ : std::string()};
    store();
    return ComputeError{};
  }

 private:
  // The statement must suit its field: a date statement in a field of 8
  // or 10, or any statement in a field with one whole-field numeric pair.
  int admit() {
    const std::string& stmt = st_.field_stmt(f_);
    const std::string& mask = st_.field_mask(f_);
    const int len = st_.field_attr(3, f_);
    const bool date_stmt = stmt.find("COMPUTE-DATE ") != std::string::npos;
    const bool numeric = mask.size() == 2 && st_.numeric_classes.find(mask[1]) != std::string::npos;
    if (!((date_stmt && (len == 8 || len == 10)) || numeric)) return 12;
    if (c_ > st_.max_compute_fields) {
      st_.field_stmt(f_).clear();
      return 11;
    }
    return 0;
  }

  // The text after the keyword without blanks and "_". Date constants are
  // marked so that their separators are not read as operators.
  int read_expression() {
    const std::string& stmt = st_.field_stmt(f_);
    std::size_t at = std::string::npos;
    for (std::string_view keyword : {"COMPUTE-DATE ", "COMPUTE ", "TALLY "}) {
      at = stmt.find(keyword);
      if (at != std::string::npos) {
        at += keyword.size();
        break;
      }
    }
    if (at == std::string::npos) return 12;
    for (std::size_t i = at; i < stmt.size(); ++i)
      if (stmt[i] != ' ' && stmt[i] != '_') e_ += stmt[i];
    quoted_.assign(e_.size(), false);
    std::size_t p = 0;
    while ((p = e_.find('\'', p)) != std::string::npos) {
      std::size_t close = std::string::npos;
      if (p + 9 < e_.size() && e_[p + 9] == '\'') close = p + 9;
      else if (p + 11 < e_.size() && e_[p + 11] == '\'') close = p + 11;
      if (close == std::string::npos) break;
      if (e_[p + 3] == '/' || e_[p + 3] == '-')
        for (std::size_t i = p; i <= close; ++i) quoted_[i] = true;
      p = close + 1;
    }
    return 0;
  }

  bool is_open(std::size_t i) const { return i < e_.size() && !quoted_[i] && e_[i] == '('; }
  bool is_close(std::size_t i) const { return i < e_.size() && !quoted_[i] && e_[i] == ')'; }
  // The operator code (1..7) of the character at i, 0 when it is none.
  int op_code(std::size_t i) const {
    if (i >= e_.size() || quoted_[i]) return 0;
    const std::size_t k = st_.compute_ops.find(e_[i]);
    return k == std::string::npos ? 0 : static_cast<int>(k) + 1;
  }

  int count_parentheses() {
    int opens = 0, closes = 0;
    for (std::size_t i = 0; i < e_.size(); ++i) {
      opens += is_open(i);
      closes += is_close(i);
    }
    if (opens != closes || 1 + opens > st_.max_compute_sets) return 13;
    return 0;
  }

  int count_operations() {
    int operations = 0;
    for (std::size_t i = 0; i < e_.size(); ++i) {
      if (op_code(i) == 0) continue;
      if (i == 0) return 14;
      if (!is_open(i - 1)) ++operations;
    }
    if (1 + operations > st_.max_compute_ops / 2) return 14;
    return 0;
  }

  int find_sets() {
    sets_.assign(2, Set{});
    sets_[1] = Set{0, e_.size(), 0};
    std::vector<int> open{1};
    for (std::size_t i = 0; i < e_.size(); ++i) {
      if (is_open(i)) {
        if ((i > 0 && is_close(i - 1)) || is_close(i + 1)) return 15;
        sets_.push_back(Set{i, e_.size(), open.back()});
        open.push_back(static_cast<int>(sets_.size()) - 1);
      } else if (is_close(i)) {
        if (open.size() == 1) return 15;
        sets_[static_cast<std::size_t>(open.back())].close = i;
        open.pop_back();
      }
    }
    return 0;
  }

  int cut_operands() {
    std::size_t start = 0;
    int op_before = 0;
    bool sign_before = false;
    // The operand that ends before `end`; false when nothing is left of it.
    auto finish = [&](std::size_t end) {
      while (end > start && is_close(end - 1)) --end;
      if (end == start) return false;
      operands_.push_back(Operand{start, end, op_before, 1});
      return true;
    };
    for (std::size_t i = 0; i < e_.size(); ++i) {
      const int code = op_code(i);
      if (code == 0) {
        sign_before = false;
        continue;
      }
      if (is_open(i - 1) || op_code(i - 1) != 0) {
        // A sign of the next operand: only the first two operators, one at
        // a time, and never before a parenthesis.
        if (code > 2 || sign_before || is_open(i + 1)) return 15;
        sign_before = true;
        continue;
      }
      sign_before = false;
      if (!finish(i)) return 15;
      op_before = code;
      start = i + 1;
    }
    if (start >= e_.size()) return 15;
    return finish(e_.size()) ? 0 : 15;
  }

  // The innermost set holding position i: sets are numbered in the order of
  // their opening, so of the sets that hold i the last one is the innermost.
  int set_at(std::size_t i) const {
    int inner = 1;
    for (std::size_t s = 2; s < sets_.size(); ++s)
      if (sets_[s].open <= i && i <= sets_[s].close) inner = static_cast<int>(s);
    return inner;
  }
  bool encloses(int outer, int inner) const {
    for (int s = inner; s != 0; s = sets_[static_cast<std::size_t>(s)].parent)
      if (s == outer) return true;
    return false;
  }

  // Appends an entry to a set; false when the set is full.
  bool append(int set, int entry) {
    if (entry == 0) return true;  // the empty operator before the first operand
    std::vector<int>& list = entries_[static_cast<std::size_t>(set)];
    if (static_cast<int>(list.size()) >= st_.max_compute_ops) return false;
    list.push_back(entry);
    return true;
  }

  // Each operand goes into its own set; on the way into a deeper set every
  // set passed receives a reference to the set inside it.
  int place_operands() {
    entries_.assign(sets_.size(), {});
    int current = 1;
    for (std::size_t j = 0; j < operands_.size(); ++j) {
      Operand& o = operands_[j];
      o.set = set_at(o.end - 1);
      const int number = static_cast<int>(j) + 1;
      bool room = true;
      if (encloses(o.set, current)) {
        room = append(o.set, o.op);
      } else {
        std::vector<int> chain;  // from o.set up to the first set that holds `current`
        int s = o.set;
        for (; !encloses(s, current); s = sets_[static_cast<std::size_t>(s)].parent) chain.push_back(s);
        room = append(s, o.op);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
          room = room && append(s, -*it);
          s = *it;
        }
      }
      if (!(room && append(o.set, number))) return 16;
      current = o.set;
    }
    return 0;
  }

  // Message 17 for an operand, which is quoted without its opening parentheses.
  int bad(const Operand& o) {
    std::size_t from = o.start;
    while (from < o.end && is_open(from)) ++from;
    bad_operand_ = e_.substr(from, o.end - from);
    return 17;
  }

  bool usable_field(int n) const {
    if (n < 1 || n > st_.field_count || st_.field_attr(3, n) <= 0) return false;
    const std::string& mask = st_.field_mask(n);
    if (mask.empty()) return true;
    if (mask.size() == 2)
      return mask[1] == '*' || mask[1] == 'N' || st_.numeric_classes.find(mask[1]) != std::string::npos;
    const int len = st_.field_attr(3, n);
    if (mask.size() != 10 || st_.field_stmt(n).size() < 8 || (len != 8 && len != 10)) return false;
    const std::string classes = expand_edit_mask(st_, n, 10);
    return classes == "NNLNNLNNNN" || classes == "NNLNNLNN";
  }

  // A date constant between apostrophes: month, day and year (or their
  // placeholder letters) with "/" or "-" between them.
  static bool good_date(std::string_view d) {
    auto digits = [](std::string_view t) {
      for (char ch : t)
        if (ch < '0' || ch > '9') return false;
      return true;
    };
    auto all = [](std::string_view t, char letter) { return t.find_first_not_of(letter) == std::string_view::npos; };
    if ((d[2] != '/' && d[2] != '-') || (d[5] != '/' && d[5] != '-')) return false;
    const std::string_view month = d.substr(0, 2), day = d.substr(3, 2), year = d.substr(6);
    if (!(month == "MM" || (digits(month) && month <= "12"))) return false;
    if (!(day == "DD" || (digits(day) && day <= (month == "02" ? "29" : "31")))) return false;
    return all(year, 'Y') || digits(year);
  }

  static bool good_number(std::string_view t) {
    int digit_count = 0, points = 0;
    for (char ch : t) {
      if (ch == '.') ++points;
      else if (ch >= '0' && ch <= '9') ++digit_count;
      else return false;
    }
    return digit_count > 0 && points <= 1;
  }

  int read_contents() {
    refs_.assign(operands_.size(), {0, 0});
    for (std::size_t j = 0; j < operands_.size(); ++j) {
      const Operand& o = operands_[j];
      std::size_t k = o.start;
      while (k < o.end && is_open(k)) ++k;
      const std::size_t sign_at = k;
      const int sign = op_code(k);
      if (sign != 0) ++k;
      if (k >= o.end) return bad(o);
      const std::string_view body = std::string_view(e_).substr(k, o.end - k);
      if (body[0] == '#') {
        if (body.size() < 2 || body.size() > 1 + kMaxFieldDigits || !good_number(body.substr(1)) ||
            body.find('.') != std::string_view::npos)
          return bad(o);
        int n = 0;
        for (char ch : body.substr(1)) n = n * 10 + (ch - '0');
        if (!usable_field(n)) return bad(o);
        if (n == f_) self_ = true;
        refs_[j] = {sign == 2 ? -n : n, 0};
        continue;
      }
      const std::string_view constant = std::string_view(e_).substr(sign_at, o.end - sign_at);
      bool ok = constant.size() <= kMaxConstant;
      if (body[0] == '\'')
        ok = ok && sign == 0 && (body.size() == 10 || body.size() == 12) && body.back() == '\'' &&
             good_date(body.substr(1, body.size() - 2));
      else
        ok = ok && good_number(body);
      if (!ok) return bad(o);
      refs_[j] = {static_cast<int>(text_.size()) + 1, static_cast<int>(constant.size())};
      text_ += constant;
    }
    return 0;
  }

  void store() {
    for (int s = 1; s <= st_.compute_count.upper(0); ++s) {
      st_.compute_count(s, c_) = 0;
      for (int k = 1; k <= st_.compute_code.upper(0); ++k) st_.compute_code(k, s, c_) = 0;
    }
    for (int d = 1; d <= st_.compute_ref.upper(1); ++d) st_.compute_ref(1, d, c_) = st_.compute_ref(2, d, c_) = 0;
    st_.compute_text(c_) = text_;
    for (std::size_t d = 0; d < refs_.size(); ++d) {
      st_.compute_ref(1, static_cast<int>(d) + 1, c_) = static_cast<std::int16_t>(refs_[d].first);
      st_.compute_ref(2, static_cast<int>(d) + 1, c_) = static_cast<std::int16_t>(refs_[d].second);
    }
    for (std::size_t s = 1; s < entries_.size(); ++s) {
      const int set = static_cast<int>(s);
      st_.compute_count(set, c_) = static_cast<std::int16_t>(entries_[s].size());
      for (std::size_t k = 0; k < entries_[s].size(); ++k)
        st_.compute_code(static_cast<int>(k) + 1, set, c_) = static_cast<std::int16_t>(entries_[s][k]);
    }
    st_.stmt_desc(3, 1, f_) = static_cast<std::int16_t>(1000 + c_);
    if (self_) st_.field_attr(16, f_) = 1;
  }

  CommonState& st_;
  const int f_;
  const int c_;
  std::string e_;              // the expression
  std::vector<bool> quoted_;   // positions inside a date constant
  std::vector<Set> sets_;      // sets 1..n at their numbers (entry 0 unused)
  std::vector<Operand> operands_;
  std::vector<std::vector<int>> entries_;  // per set, as stored in compute_code
  std::vector<std::pair<int, int>> refs_;  // per operand, as stored in compute_ref
  std::string text_;                       // the constants, as stored in compute_text
  bool self_ = false;
  std::string bad_operand_;
};

}  // namespace

ComputeError compile_compute_statement(CommonState& state, int f, int statement) {
  return StatementCompiler(state, f, statement).run();
}

std::string compute_message(const CommonState& st, int f, const ComputeError& error) {
  switch (error.number) {
    case 11: return "11-MAXIMUM FIELDS (" + int_print(st.max_compute_fields) + ") EXCEEDED";
    case 12: return "12-FORMAT ERROR IN FIELD=" + int_print(f) + "," + st.field_label(f);
    case 13: return "13-PARENTHESIS INEQUALITY, OR MORE THAN" + int_print(st.max_compute_sets) + " SETS";
    case 14: return "14-WRONG CONSTRUCTION,OR MORE THAN" + int_print(st.max_compute_ops / 2) + " OPERATIONS";
    case 15: return "15-WRONG OPERATOR/GROUPINGS ";
    case 16: return "16-COMPUTE STATEMENT IS TOO LONG ";
    case 17: return "17-INVALID FIELD # /LENGTH/FORMAT " + error.operand;
    default: return {};
  }
}

void show_statement_message(Host& host, int f, ComputeRun& run, const std::string& text) {
  CommonState& st = host.state();
  Screen& scr = host.screen();
  if (st.state_code == 0) {
    if (run.messages_shown == 0) {
      scr.set_colour(7, 0);
      scr.clear();
    } else if (scr.row() > st.bottom_row - 1) {
      pause(host);
      scr.clear();
    }
  }
  ++run.messages_shown;
  clear_message_area(host);
  scr.locate(st.msg_row + 1, st.win_col);
  scr.print("IN FIELD " + st.field_label(f));
  scr.locate(st.msg_row, st.win_col);
  scr.print(text);
  host.keyboard().wait(scr);
}

int compile_compute(Host& host, int f, ComputeRun& run) {
  CommonState& st = host.state();
  const ComputeError error = compile_compute_statement(st, f, run.next_statement);
  if (error.number == 0) {
    ++run.next_statement;
    return 0;
  }
  run.error_flag = 1;
  show_statement_message(host, f, run, compute_message(st, f, error));
  Screen& scr = host.screen();
  scr.locate(st.msg_row + 2, st.win_col);
  scr.print("EXAMPLE:   # field no. + costant   SUCH AS   #6 + 10 ");
  return error.number;
}

}  // namespace zel
