#pragma once
// ZELHUB reads each LOOKUP statement of a view when the view is opened:
//   LOOKUP key-field-name ( IN FILE | IN-FILE ) file-name [ COPY name {, name} ]
// The key field name is the other view's key label as SCREEN.ADM records
// it; the file is a data view with an optional drive and extension; the
// copy names are label beginnings of fields of this view. One definition
// slot k per field:
//   lookup_file(k,1) the field (negated: the file is an alternate screen,
//                    whose index and control files are .INS and .CTS)
//   lookup_file(k,2) entry width: the file's key length + 2
//   lookup_file(k,4) number of copy names
//   lookup_name(k,1) key field name; (k,2) the file resolved through
//                    SCREEN.ADM, drive and name padded to 10; (k,2+j) copy j
//   lookup_name(k, lookup_data_column) the data view whose records it
//                    indexes (an alternate screen's master)
//   lookup_map(j,k,1), (j,k,2) copy j: target field and its length
// The table builder (lookup_table.h) fills the rest.

namespace zel {

class Host;
struct ComputeRun;

// Reads field f's LOOKUP statement into its definition slot. Errors are
// messages 18 (syntax, too many definitions) and 19 (a copy name or the
// file not found), shown as the compiler shows its messages and counted
// in `run`; they make the view unusable (false). A single file report
// ignores the statement.
bool read_lookup_definition(Host& host, int f, ComputeRun& run);

}  // namespace zel
