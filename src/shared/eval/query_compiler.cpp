#include "shared/eval/query_compiler.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "shared/state/common_state.h"
#include "shared/state/convert.h"

namespace zel {

namespace {

constexpr int kAnd = 11;
constexpr int kOr = 12;
constexpr char kOpenMark = 1;   // "(" inside a quoted constant
constexpr char kCloseMark = 2;  // ")" inside a quoted constant

constexpr std::string_view kOrWord = " OR ";
constexpr std::string_view kAndWord = " AND ";
constexpr std::string_view kScanWord = "[SCAN]";

bool is_operator(char c) { return c == '=' || c == '<' || c == '>'; }

// One condition while it is compiled; positions are 0-based in the
// normalised text.
struct Condition {
  int op_pos = 0;     // its first comparison character
  int start = 0;      // first character of its text
  int end = 0;        // one past its last character
  int connector = 0;  // written before it: kAnd, kOr, or 0 for the first
  std::array<int, 7> cols{};
  bool scan = false;
};

// The compiler's work tables; the common state is written only when every
// stage has passed.
struct Work {
  std::string t;  // the normalised text
  int sets = 0;
  int conds = 0;
  std::vector<int> open;   // per set (1-based): position of its "(", or kNone
  std::vector<int> close;  // per set: position of its ")", or kNone
  std::vector<Condition> cond;         // 1-based
  std::vector<std::vector<int>> terms;  // per set (1-based): its entries
  std::string values;
};
constexpr int kNone = -1000;

CompileResult reject(int message, int number = 0) { return CompileResult{message, number}; }

// Stage 1: blanks outside quotes disappear, the connectors keep one blank on
// each side, quoted parts stay as written. An empty result means no query.
CompileResult normalise(std::string s, std::string& t) {
  for (char& c : s)
    if (c == '_' || static_cast<unsigned char>(c) == 255) c = ' ';
  t.clear();
  std::size_t pending = std::string::npos;
  auto close_token = [&](std::size_t at) {
    if (pending != std::string::npos) t.append(s, pending, at - pending);
    pending = std::string::npos;
  };
  std::size_t i = 0;
  while (i < s.size()) {
    std::string_view rest = std::string_view(s).substr(i);
    if (rest.starts_with(kOrWord)) {
      close_token(i);
      t += kOrWord;
      i += kOrWord.size();
    } else if (rest.starts_with(kAndWord)) {
      close_token(i);
      t += kAndWord;
      i += kAndWord.size();
    } else if (s[i] == '\'') {
      close_token(i);
      std::size_t q = s.find('\'', i + 1);
      if (q == std::string::npos || q == i + 1) return reject(query_error::kQuotes);
      t.append(s, i, q - i + 1);
      i = q + 1;
    } else if (s[i] == ' ') {
      close_token(i);
      ++i;
    } else {
      if (pending == std::string::npos) pending = i;
      ++i;
    }
  }
  close_token(s.size());
  for (char& c : t)
    if (c == '"') c = '`';
  bool quoted = false;
  for (char& c : t) {
    if (c == '\'') quoted = !quoted;
    else if (quoted && c == '(') c = kOpenMark;
    else if (quoted && c == ')') c = kCloseMark;
  }
  return {};
}

// The connectors of the text in order, as (position, code); the search goes
// on one character after each one found.
std::vector<std::pair<int, int>> find_connectors(const std::string& t) {
  std::vector<std::pair<int, int>> found;
  std::size_t from = 0;
  for (;;) {
    std::size_t a = t.find(kAndWord, from);
    std::size_t o = t.find(kOrWord, from);
    if (a == std::string::npos && o == std::string::npos) break;
    if (o == std::string::npos || (a != std::string::npos && a < o)) {
      found.emplace_back(static_cast<int>(a), kAnd);
      from = a + 1;
    } else {
      found.emplace_back(static_cast<int>(o), kOr);
      from = o + 1;
    }
  }
  return found;
}

// Stage 2: the numbers of sets and conditions against the limits.
CompileResult count(const CommonState& st, Work& w, const std::vector<std::pair<int, int>>& connectors) {
  int opens = 1, closes = 1;
  for (char c : w.t) {
    if (c == '(') ++opens;
    if (c == ')') ++closes;
  }
  w.sets = opens;
  if (opens > st.max_query_sets || closes != opens) return reject(query_error::kParentheses);
  w.conds = 1 + static_cast<int>(connectors.size());
  if (w.conds > st.max_query_conditions || w.sets > w.conds) return reject(query_error::kConnectors);
  return {};
}

// Stage 3: the opening and closing position of every set.
CompileResult group(Work& w) {
  const int n = static_cast<int>(w.t.size());
  w.open.assign(static_cast<std::size_t>(w.sets) + 1, kNone);
  w.close.assign(static_cast<std::size_t>(w.sets) + 1, kNone);
  w.open[1] = -1;
  w.close[1] = n;
  int next = 2;
  int current = 2;
  for (int p = 0; p < n; ++p) {
    if (w.t[static_cast<std::size_t>(p)] == '(') {
      w.open[static_cast<std::size_t>(next)] = p;
      current = next;
      ++next;
    } else if (w.t[static_cast<std::size_t>(p)] == ')') {
      while (current >= 2 && w.close[static_cast<std::size_t>(current)] != kNone) --current;
      if (current < 2) return reject(query_error::kGrouping);
      w.close[static_cast<std::size_t>(current)] = p;
      --current;
    }
  }
  for (int s = 2; s <= w.sets; ++s) {
    int o = w.open[static_cast<std::size_t>(s)];
    int c = w.close[static_cast<std::size_t>(s)];
    if (o == kNone || c == kNone || c <= o + 1) return reject(query_error::kGrouping);
  }
  return {};
}

// Stages 4 and 5: every condition gets its comparison operator and its
// connector, and with them the span of its text.
CompileResult split(Work& w, const std::vector<std::pair<int, int>>& connectors) {
  std::vector<int> ops;
  std::size_t from = 0;
  for (;;) {
    std::size_t p = w.t.find_first_of("=<>", from);
    if (p == std::string::npos) break;
    ops.push_back(static_cast<int>(p));
    if (static_cast<int>(ops.size()) > w.conds) return reject(query_error::kConstruction);
    from = p + 3;
  }
  if (static_cast<int>(ops.size()) != w.conds) return reject(query_error::kConstruction);
  if (static_cast<int>(connectors.size()) + 1 != w.conds) return reject(query_error::kConstruction);

  w.cond.assign(static_cast<std::size_t>(w.conds) + 1, Condition{});
  for (int c = 1; c <= w.conds; ++c) {
    Condition& k = w.cond[static_cast<std::size_t>(c)];
    k.op_pos = ops[static_cast<std::size_t>(c - 1)];
    if (c == 1) {
      k.start = 0;
    } else {
      const auto& [pos, code] = connectors[static_cast<std::size_t>(c - 2)];
      k.connector = code;
      k.start = pos + static_cast<int>(code == kAnd ? kAndWord.size() : kOrWord.size());
    }
    k.end = c == w.conds ? static_cast<int>(w.t.size()) : connectors[static_cast<std::size_t>(c - 1)].first;
    // An operator that lies outside its own condition's text (a condition
    // without one, another with two) would put the condition in a wrong set.
    if (k.op_pos < k.start || k.op_pos >= k.end) return reject(query_error::kConstruction);
  }
  return {};
}

bool encloses(const Work& w, int s, int pos) {
  return w.open[static_cast<std::size_t>(s)] <= pos && pos <= w.close[static_cast<std::size_t>(s)];
}

// The innermost set around a position among sets 1 .. below.
int innermost(const Work& w, int pos, int below) {
  for (int s = below; s >= 1; --s)
    if (encloses(w, s, pos)) return s;
  return 0;
}

// Stage 6: every condition goes into the innermost set around its
// operator; a set is linked into its nearest enclosing set when its first
// condition is met.
CompileResult link_sets(Work& w) {
  w.terms.assign(static_cast<std::size_t>(w.sets) + 1, {});
  auto& terms = w.terms;
  int top = 1;
  for (int c = 1; c <= w.conds; ++c) {
    const Condition& k = w.cond[static_cast<std::size_t>(c)];
    int g = innermost(w, k.op_pos, w.sets);
    if (g == 0) return reject(query_error::kNoSet);
    if (g <= top) {
      if (!(g == 1 && terms[1].empty())) terms[static_cast<std::size_t>(g)].push_back(k.connector);
      terms[static_cast<std::size_t>(g)].push_back(c);
      continue;
    }
    int child = g;
    for (;;) {
      int p = innermost(w, k.op_pos, child - 1);
      if (p == 0) return reject(query_error::kNoSet);
      if (p > top) {
        terms[static_cast<std::size_t>(p)].push_back(-child);
        child = p;
        continue;
      }
      terms[static_cast<std::size_t>(p)].push_back(k.connector);
      terms[static_cast<std::size_t>(p)].push_back(-child);
      break;
    }
    terms[static_cast<std::size_t>(g)].push_back(c);
    top = g;
  }
  if (!terms[1].empty() && terms[1].front() == 0) terms[1].erase(terms[1].begin());
  return {};
}

bool usable_field(const CommonState& st, int f) {
  if (f < 1 || f > st.field_count || !st.field_attr.contains(3, f) || !st.field_attr.contains(7, f)) return false;
  if (st.field_attr(3, f) <= 0) return false;
  return !(st.field_attr(7, f) == 3 && st.screen_kind > 0);
}

bool numeric_field(const CommonState& st, int f) {
  const Text& mask = st.field_mask(f);
  return mask.size() >= 2 && st.numeric_classes.find(mask[1]) != std::string::npos;
}

bool number_characters(std::string_view text) {
  for (char c : text)
    if (!((c >= '0' && c <= '9') || c == ' ' || c == '+' || c == '-' || c == '.')) return false;
  return true;
}

// Reads one operand of condition c from `pos` up to `stop` into cols
// (kind, reference, length) at `at`. Returns the position after it.
CompileResult read_operand(const CommonState& st, Work& w, int c, int pos, int stop, std::size_t at, bool left,
                           int& after) {
  Condition& k = w.cond[static_cast<std::size_t>(c)];
  const std::string& t = w.t;
  auto char_at = [&](int p) { return t[static_cast<std::size_t>(p)]; };
  for (;;) {
    while (pos < stop && char_at(pos) == '(') ++pos;
    if (left && std::string_view(t).substr(static_cast<std::size_t>(pos)).starts_with(kScanWord) &&
        pos + static_cast<int>(kScanWord.size()) <= stop) {
      k.scan = true;
      pos += static_cast<int>(kScanWord.size());
      continue;
    }
    break;
  }
  auto constant = [&](std::string_view text) {
    k.cols[at] = 4;
    k.cols[at + 1] = static_cast<int>(w.values.size()) + 1;
    k.cols[at + 2] = static_cast<int>(text.size());
    w.values += text;
  };
  if (pos < stop && char_at(pos) == '\'') {
    std::size_t q = t.find('\'', static_cast<std::size_t>(pos) + 1);
    if (q == std::string::npos || static_cast<int>(q) >= stop) return reject(query_error::kConstruction);
    constant(std::string_view(t).substr(static_cast<std::size_t>(pos) + 1, q - static_cast<std::size_t>(pos) - 1));
    after = static_cast<int>(q) + 1;
    return {};
  }
  std::string_view text = std::string_view(t).substr(static_cast<std::size_t>(pos), static_cast<std::size_t>(stop - pos));
  after = stop;
  if (std::size_t cut = text.find(')'); cut != std::string_view::npos) text = text.substr(0, cut);
  // An operand with no text at all would make every record pass "=".
  if (text.empty()) return reject(query_error::kConstruction);
  if (text.front() == '#') {
    long n = 0;
    for (std::size_t i = 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
      if (n < 100000) n = n * 10 + (text[i] - '0');
    const int f = static_cast<int>(n);
    if (!usable_field(st, f)) return reject(query_error::kBadField, f);
    k.cols[at] = numeric_field(st, f) ? 2 : 1;
    k.cols[at + 1] = f;
    k.cols[at + 2] = st.field_attr(3, f);
    return {};
  }
  constant(text);
  return {};
}

std::string_view constant_text(const Work& w, const Condition& k, std::size_t at) {
  return std::string_view(w.values).substr(static_cast<std::size_t>(k.cols[at + 1] - 1),
                                           static_cast<std::size_t>(k.cols[at + 2]));
}

// Stage 7: the operands and the comparison of every condition, and the
// checks of numeric comparisons.
CompileResult read_operands(const CommonState& st, Work& w) {
  for (int c = 1; c <= w.conds; ++c) {
    Condition& k = w.cond[static_cast<std::size_t>(c)];
    int after = 0;
    if (auto r = read_operand(st, w, c, k.start, k.op_pos, 0, true, after); !r.ok()) return r;
    if (after > k.op_pos) return reject(query_error::kConstruction);
    int code = 0;
    int p = k.op_pos;
    for (int read = 0; read < 2 && p < k.end && is_operator(w.t[static_cast<std::size_t>(p)]); ++read, ++p) {
      const char ch = w.t[static_cast<std::size_t>(p)];
      const int add = ch == '=' ? 1 : ch == '<' ? 2 : 4;
      if (code != add) code += add;
    }
    k.cols[3] = code;
    if (auto r = read_operand(st, w, c, p, k.end, 4, false, after); !r.ok()) return r;

    const int lkind = k.cols[0], rkind = k.cols[4];
    if (lkind == 2) {
      if (k.cols[6] > 16 || (rkind == 4 && !number_characters(constant_text(w, k, 4))))
        return reject(query_error::kOperand, c);
    } else if (rkind == 2) {
      if (k.cols[6] > 16 || (lkind == 4 && !number_characters(constant_text(w, k, 0))))
        return reject(query_error::kOperand, c);
    } else if (lkind == 4 && rkind == 4) {
      return reject(query_error::kOperand, c);
    }
  }
  for (char& ch : w.values) {
    if (ch == kOpenMark) ch = '(';
    if (ch == kCloseMark) ch = ')';
  }
  return {};
}

// Replaces the compiled query of the common state by the work tables.
void store(CommonState& st, const Work& w) {
  st.query_terms.clear();
  st.query_sets.clear();
  st.query_conds.clear();
  st.query_flags.clear();
  st.query_values = w.values;
  for (int s = 1; s <= w.sets; ++s) {
    const auto& list = w.terms[static_cast<std::size_t>(s)];
    for (std::size_t i = 0; i < list.size(); ++i)
      st.query_terms(static_cast<int>(i) + 1, s) = static_cast<std::int16_t>(list[i]);
    st.query_sets(2, s) = static_cast<std::int16_t>(list.size());
  }
  for (int c = 1; c <= w.conds; ++c) {
    const Condition& k = w.cond[static_cast<std::size_t>(c)];
    for (int i = 0; i < 7; ++i) st.query_conds(i + 1, c) = static_cast<std::int16_t>(k.cols[static_cast<std::size_t>(i)]);
    st.query_flags(c) = k.scan ? 1 : 0;
  }
}

// The compiled tables must hold what was compiled; the arrays are sized
// from the same limits the counts are checked against, so this only fails
// when they were dimensioned for other limits.
bool fits(const CommonState& st, const Work& w) {
  if (!st.query_sets.contains(3, w.sets) || !st.query_conds.contains(7, w.conds) || !st.query_flags.contains(w.conds))
    return false;
  for (int s = 1; s <= w.sets; ++s) {
    const auto& list = w.terms[static_cast<std::size_t>(s)];
    if (!list.empty() && !st.query_terms.contains(static_cast<int>(list.size()), s)) return false;
  }
  return true;
}

}  // namespace

CompileResult compile_query(CommonState& st) {
  Work w;
  if (auto r = normalise(st.query + " ", w.t); !r.ok()) return r;
  if (w.t.empty()) {
    st.query.clear();
    return {};
  }
  const auto connectors = find_connectors(w.t);
  if (auto r = count(st, w, connectors); !r.ok()) return r;
  if (auto r = group(w); !r.ok()) return r;
  if (auto r = split(w, connectors); !r.ok()) return r;
  if (auto r = link_sets(w); !r.ok()) return r;
  if (auto r = read_operands(st, w); !r.ok()) return r;
  if (!fits(st, w)) return reject(query_error::kConnectors);
  store(st, w);
  return {};
}

std::string compile_message(const CommonState& st, const CompileResult& r) {
  switch (r.message) {
    case query_error::kQuotes:
      return "42-QUERY CONSTRUCTION (QUOTES) ERROR";
    case query_error::kParentheses:
      return "43-PARENTHESIS INEQUALITY, OR MORE THAN " + int_print(st.max_query_sets) + " SETS";
    case query_error::kConnectors:
      return "44-AND/OR DEFINITION ERROR, OR MORE THAN " + int_print(st.max_query_conditions) + " CONDITIONS";
    case query_error::kGrouping:
      return "45-INCORRECT GROUPING ";
    case query_error::kConstruction:
      return "46-QUERY CONSTRUCTION ERROR";
    case query_error::kNoSet:
      return "47-PROGRAM TERMINATED";
    case query_error::kBadField:
      return "48- #" + int_print(r.number) + " IS AN INVALID FIELD NUMBER ";
    case query_error::kOperand:
      return "49-ERROR- TYPE/LENGTH/MORE THAN 16 DIGITS IN CONDITION " + int_print(r.number);
    default:
      return {};
  }
}

}  // namespace zel
