#pragma once
// The composer of a report procedure: its name and description, then up
// to five report steps, each a view of the access name (a master view),
// one of its selection tables or none, where the report goes (printer,
// wide printer or screen), the table's form or a list, and the copies.
// Every answer is checked as ZELJOBS checks the step before it runs it.
// The procedure is written as NAME.PRC (the format ZELHUB reads) and
// registered in SCREEN.ADM as a "PC" record of the access name; a step's
// view that is no report view of the access name yet gets its "DB"
// record, which a report step needs.

namespace zel {

class Host;

// Runs the composer; returns to the utilities menu when it is left or
// the procedure is written.
void compose_procedure(Host& host);

}  // namespace zel
