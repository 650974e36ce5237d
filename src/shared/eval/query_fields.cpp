/*
 * Collects the fields that the compiled conditions test, then judges the record in dat_rec. A
 * usable flat plan decides directly from the record's bytes; otherwise the tested fields are
 * loaded into field_value first and the tables are evaluated. Field list and plan are built once
 * in the constructor, so a newly compiled query needs a new object.
 */
#include "shared/eval/query_fields.h"

#include <algorithm>
#include <string_view>

#include "shared/state/common_state.h"
#include "shared/state/host.h"

namespace zel {
namespace {

constexpr int kTextField = 1;
constexpr int kNumberField = 2;

int most_loaded(const CommonState& st) { return std::min<int>(st.field_count, st.field_attr.upper(1)); }

}  // namespace

QueryFields::QueryFields(const CommonState& st) : plan_(st, most_loaded(st)) {
  const int columns = st.query_conds.upper(0) >= 7 ? st.query_conds.upper(1) : 0;
  const int most = most_loaded(st);
  for (int c = 1; c <= columns; ++c) {
    // A side's kind is in row 1 or 5 and its reference in the row after it.
    for (int side : {1, 5}) {
      const int kind = st.query_conds(side, c), ref = st.query_conds(side + 1, c);
      if ((kind == kTextField || kind == kNumberField) && ref >= 1 && ref <= most &&
          std::find(fields_.begin(), fields_.end(), ref) == fields_.end())
        fields_.push_back(ref);
    }
  }
}

void QueryFields::load(CommonState& st) const {
  for (int f : fields_) load_field_from_record(st, f);
}

QueryVerdict QueryFields::judge(CommonState& st, const TodaySource& today) const {
  if (plan_.usable()) return QueryVerdict{plan_.judge(st, today), 0};
  load(st);
  return judge_record(st, today);
}

int QueryFields::evaluate(Host& host, bool& error) const {
  if (plan_.usable()) return plan_.judge(host.state(), TodaySource{&host.clock(), {}});
  load(host.state());
  return evaluate_query(host, error);
}

void load_field_from_record(CommonState& st, int f) {
  const int pos = st.field_attr(5, f), len = st.field_attr(3, f);
  Text& v = st.field_value(f);
  if (pos < 1 || len <= 0) {
    v.clear();
    return;
  }
  const auto at = static_cast<std::size_t>(pos - 1);
  const std::string_view src = at < st.dat_rec.size() ? std::string_view(st.dat_rec).substr(at) : std::string_view();
  // At position 5 with length 6, a record of 8 characters supplies its last 4, and two blanks fill
  // the rest.
  v.assign(src.substr(0, std::min(src.size(), static_cast<std::size_t>(len))));
  v.resize(static_cast<std::size_t>(len), ' ');
}

}  // namespace zel
