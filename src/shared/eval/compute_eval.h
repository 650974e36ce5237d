#pragma once
// Evaluation of compiled COMPUTE, COMPUTE-DATE and TALLY statements (the
// form the statement compiler leaves in compute_code, compute_count,
// compute_ref and compute_text), with the date arithmetic of COMPUTE-DATE:
// date + days and date - days give a date, date - date a number of days.
// Sets are evaluated from the innermost out; each set's entries are applied
// left to right to an accumulator that starts at 0.

#include <functional>
#include <string>

#include "platform/clock.h"

namespace zel {

class Host;
struct CommonState;

struct ComputeValue {
  double value = 0;       // the number; for a date, its day number
  bool is_date = false;   // the statement gave a date
  std::string text;       // the date text for a COMPUTE-DATE field ("MM/DD/YYYY"),
                          // "**/**/****" when the result does not suit the field
  bool error = false;     // the error mark: the value is not usable
};

// The numeric value of a field operand. The default takes the number in
// the field's text; report totals give the field's total instead.
using FieldNumber = std::function<double(int field)>;

// Evaluates statement n for the field f it fills, "MM" dates being `today`.
// Fields whose statement kind (field_attr 17) is 11 or more are dates.
ComputeValue evaluate_compute(const CommonState& state, int n, int f, const Date& today,
                              const FieldNumber& field_number = {});
// The same with today's date from the host's clock.
ComputeValue evaluate_compute(Host& host, int n, int f);

}  // namespace zel
