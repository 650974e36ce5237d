// The report procedure reader: the input is B:FUZZ.PRC, read for the
// access name DEMO against an administration file that registers ORDERS
// as a master (AL) and a report view (DB) and CUSTALT as an alternate.
// Whatever the file holds, at most 5 steps are taken, each names a
// registered view, the phase is 0 or 6, and no slot is left open.
#include "shared/forms/procedure_file.h"

#include "fuzz_host.h"
#include "shared/views/adm_record.h"
#include "shared/state/convert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool adm = [] {
    std::string bytes;
    for (const zel::AdmRecord& r : std::initializer_list<zel::AdmRecord>{
             {"B:ORDERS", "B:ORDERS", "DEMO", "AL", "ORDER NO.", zel::int16_bytes(6), "ORDERS"},
             {"B:ORDERS", "B:ORDERS", "DEMO", "DB", "ORDER NO.", zel::int16_bytes(6), "REPORT VIEW"},
             {"B:CUST", "B:CUSTALT", "DEMO", "AL", "CUSTOMER NO.", zel::int16_bytes(5), "CONTACTS"},
             {"B:FUZZ", "B:FUZZ", "DEMO", "PC", "", zel::int16_bytes(0), "FUZZ"}})
      bytes += zel::untie_adm_record(r);
    zel::fuzz::put_file('C', "SCREEN.ADM", bytes);
    return true;
  }();
  (void)adm;
  zel::fuzz::put_file('B', "FUZZ.PRC", zel::fuzz::bytes(data, size));
  zel::fuzz::FuzzHost& fx = zel::fuzz::FuzzHost::fresh();
  zel::CommonState& st = fx.state();
  st.scr_name = "B:FUZZ.SCR";
  st.access_name = "DEMO";
  st.data_dir.clear();
  st.proc_line_limit = 5;
  st.state_code = 0;
  st.proc_step_count = 0;
  st.run_options(7) = 0;
  st.run_options(9) = (size > 0 && (data[0] & 1)) ? 13 : 0;
  for (auto* t : {&st.proc_view, &st.proc_screen, &st.proc_flags, &st.proc_kind, &st.proc_table}) t->clear();
  try {
    (void)zel::read_procedure(fx.host());
  } catch (const zel::KeysExhausted&) {
    // A message waits for a key: the input ends there.
    return 0;
  }
  if (st.state_code != 0 && st.state_code != 6) __builtin_trap();
  if (st.proc_step_count < 0 || st.proc_step_count > zel::kMaxProcedureLines) __builtin_trap();
  for (int s = 1; s <= st.proc_step_count; ++s) {
    const std::string& v = st.proc_view(s);
    if (v != "B:ORDERS  " && v != "B:CUST    ") __builtin_trap();
  }
  if (fx.host().files().is_open(2) || fx.host().files().is_open(5)) __builtin_trap();
  return 0;
}
