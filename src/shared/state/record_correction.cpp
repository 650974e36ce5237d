/*
 * Passes correction requests to whichever corrector the host holds.
 */
#include "shared/state/record_correction.h"

#include "shared/state/host.h"

namespace zel {

void provide_record_corrector(Host& host, RecordCorrector corrector) { host.record_corrector = std::move(corrector); }

Correction correct_record(Host& host, const CorrectionRequest& request) {
  // Calling an empty std::function would throw, so this case returns early.
  if (!host.record_corrector) return Correction::failed;
  return host.record_corrector(host, request);
}

}  // namespace zel
