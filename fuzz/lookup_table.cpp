// The lookup definition reader and the lookup table builder. The input is
// the LOOKUP statement of field 2 up to its first character 26, then
// C:CUST.CTL up to the next one and C:CUST.IND after it, for the demo
// customer view registered in SCREEN.ADM (key CUSTOMER NO., 5 characters).
// A definition is read or refused with a message; a table that is built
// holds only ids of the file, and is searched without faults.
#include <cstdlib>

#include "shared/lookup/lookup_check.h"
#include "fuzz_host.h"
#include "shared/eval/compute_compiler.h"
#include "shared/lookup/lookup_definition.h"
#include "shared/lookup/lookup_table.h"
#include "platform/key_script.h"
#include "shared/views/adm_record.h"
#include "shared/state/convert.h"
#include "shared/lookup/lookup_rows.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view in = zel::fuzz::bytes(data, size);
  const std::size_t cut1 = std::min(in.find('\x1A'), in.size());
  const std::string_view rest = cut1 < in.size() ? in.substr(cut1 + 1) : std::string_view();
  const std::size_t cut2 = std::min(rest.find('\x1A'), rest.size());
  static const bool files = [] {
    zel::fuzz::put_file('C', "SCREEN.ADM",
                        zel::untie_adm_record(zel::AdmRecord{"C:CUST", "C:CUST", "DEMO", "AL", "CUSTOMER NO.",
                                                             zel::int16_bytes(5), ""}));
    zel::fuzz::put_file('C', "CUST.SCR",
                        "3,4,5,1,2,2,0,0,1,1,0,0,0,0,0,0,\"CUSTOMER NO.: \"\r\n\"\",\"\",\"\"\r\n"
                        "5,4,24,6,0,0,0,0,0,0,0,0,0,0,0,0,\"NAME:         \"\r\n\"\",\"\",\"\"\r\n");
    return true;
  }();
  (void)files;
  zel::fuzz::put_file('C', "CUST.CTL", rest.substr(0, cut2));
  zel::fuzz::put_file('C', "CUST.IND", cut2 < rest.size() ? rest.substr(cut2 + 1) : std::string_view());

  zel::fuzz::FuzzHost& fx = zel::fuzz::FuzzHost::fresh();
  zel::CommonState& st = fx.state();
  static const bool dims = [&st] {
    st.max_lookup_files = 4;
    st.lookup_last = 16;
    st.lookup_space = 200;
    st.dimension_arrays();
    return true;
  }();
  (void)dims;
  st.state_code = 0;
  st.run_options(1) = 0;
  st.help_available = 0;
  st.lookup_count = 0;
  st.scr_name = "C:ORD.SCR";
  st.field_count = 3;
  const char* labels[] = {"ORDER: ", "CUSTOMER: ", "NAME: "};
  for (int f = 1; f <= 3; ++f) {
    st.field_label(f) = labels[f - 1];
    st.field_attr(3, f) = static_cast<std::int16_t>(f == 3 ? 24 : 5);
    for (int a = 1; a <= 3; ++a)
      for (int s = 1; s <= 2; ++s) st.stmt_desc(a, s, f) = 0;
  }
  st.field_stmt(2) = std::string(in.substr(0, cut1));
  // Every message waits for a key; one key answers the lookup question.
  fx.host().keyboard().discard();
  try {
    zel::ComputeRun run;
    if (!zel::read_lookup_definition(fx.host(), 2, run)) return 0;
    const int flag = zel::build_lookup_tables(fx.host());
    if (flag != 0) __builtin_trap();  // no key was there to answer N or F1
  } catch (const zel::KeysExhausted&) {
    return 0;
  }
  const int n = zel::lookup_entry_count(st, 2);
  for (int i = 0; i < n; ++i) {
    const std::int16_t id = zel::lookup_entry_id(zel::lookup_entry(st, 2, i));
    if (id < 1) __builtin_trap();
  }
  (void)zel::find_lookup_entry(st, 2, "10106");
  return 0;
}
