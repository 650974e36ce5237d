/*
 * Binds the names by which programs start one another to the factories that build them. ZELPACK,
 * for example, leaves by starting pgm_path plus "ZELTOOLS", so a name changed here must change in
 * such calls too.
 */
#include "outside/programs.h"

#include "ask/ask.h"
#include "entry/entry.h"
#include "hub/hub.h"
#include "order/order.h"
#include "outside/jobs/zeljobs.h"
#include "outside/mend/zelmend.h"
#include "outside/pack/zelpack.h"
#include "print/print.h"
#include "outside/tools/tools.h"
#include "outside/zeltop.h"
#include "shared/state/host.h"

namespace zel {

void register_programs(Host& host) {
  host.add_program("ZELTOP", make_zeltop);
  // ZELJOBS follows the steps of the procedure it runs through ZELHUB.
  host.add_program("ZELHUB", following_procedure_steps([] { return std::make_unique<Hub>(); }));
  host.add_program("ZELENTRY", make_entry);
  provide_record_corrector(host, entry_record_corrector());
  // These three take the host itself instead of supplying a factory here.
  register_ask(host);
  register_order(host);
  register_print(host);
  host.add_program("ZELTOOLS", make_tools);
  host.add_program("ZELJOBS", make_jobs);
  host.add_program("ZELPACK", make_pack);
  host.add_program("ZELMEND", make_mend);
}

}  // namespace zel
