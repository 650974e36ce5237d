#pragma once
// The compiled query in a flat form for a pass over data records: the
// parenthesis sets as short lists of operands and connectors, and per
// condition where its fields lie in dat_rec, its comparison, and its
// constant already translated or parsed. It is evaluated straight on the
// record bytes, with the same rules as judge_record and without allocating;
// each numeric field is parsed at most once per record.
//
// It holds only for the fields as load_field_from_record puts them into
// field_value, and only for a compiled query that judge_record evaluates
// without finding it damaged; for any other query usable() is false and
// the caller evaluates the tables.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shared/eval/query_compare.h"
#include "shared/eval/query_eval.h"

namespace zel {

struct CommonState;

class QueryPlan {
 public:
  // The flat form of the compiled query of `state`, for the records of its
  // view; `loaded` is the highest field number the pass puts into
  // field_value from dat_rec.
  QueryPlan(const CommonState& state, int loaded);
  bool usable() const { return usable_; }
  // 1 when the record in dat_rec qualifies. Only while usable().
  int judge(const CommonState& state, const TodaySource& today) const;

 private:
  // Where an operand's text comes from: a field's bytes in dat_rec (its
  // first `len` characters, blank-filled past the record's end) or the
  // constant's bytes in consts_.
  struct Source {
    bool field = false;
    bool caps = false;     // translated by the capitals table
    std::size_t at = 0;    // record position (0-based) or offset in consts_
    std::size_t len = 0;
    int number = -1;       // the slot of its parsed value in a record, -1 none
    double value = 0;      // a constant's numeric value
  };
  enum class Kind : std::uint8_t { number, text_const, text };
  struct Cond {
    Kind kind = Kind::text;
    int op = 1;
    bool scan = false;
    int wild = 0;      // as compare_text's w
    bool fast = false; // text_const: no date turn can apply; compared in place
    Source l, r;
  };
  struct Term {
    bool set = false;  // a sub-set, else a condition
    std::size_t index = 0;
  };
  struct Set {
    std::size_t first = 0;  // its first term in terms_ (and connector in ors_)
    std::size_t count = 0;  // its terms; count - 1 connectors follow first
  };

  bool add_set(const CommonState& st, int s, int loaded, std::vector<bool>& used, std::size_t& out);
  bool add_cond(const CommonState& st, int c, int loaded, std::size_t& out);
  bool source(const CommonState& st, int kind, int ref, int len, int loaded, Source& out);
  int number_slot(const Source& s);

  struct Record;  // the per-record state of judge
  std::string_view text(const Source& s, Record& rec) const;
  double number(const Source& s, Record& rec) const;
  bool eval_set(std::size_t s, Record& rec) const;
  bool eval_cond(const Cond& c, Record& rec) const;

  bool usable_ = false;
  std::vector<Set> sets_;
  std::vector<Term> terms_;
  std::vector<char> ors_;  // per connector: 1 OR, 0 AND (ors_[first + k] follows term k)
  std::vector<Cond> conds_;
  std::vector<unsigned char> consts_;
  struct NumberSlot {
    std::size_t at, len;
    bool caps;
  };
  std::vector<NumberSlot> numbers_;
  query_detail::Table caps_{};
  double tolerance_ = 0;
};

}  // namespace zel
