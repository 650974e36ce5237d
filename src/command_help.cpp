/*
 * Supplies the help page and the version line as strings and prints nothing itself, so the caller
 * chooses the stream. The help page is one fixed literal returned as a copy, while the version
 * line is put together on each call from ZEL_VERSION and ZEL_REVISION. Neither function keeps
 * state, so they can be called in any order.
 */
#include "command_help.h"

#include "zel_revision.h"

namespace zel {
namespace {

// A raw string literal: line breaks, blanks and quotes reach the reader as typed here, and a
// closing parenthesis directly followed by a double quote would end it early. The text starts
// right after the opening parenthesis so that no empty line comes first. Nothing ties it to the
// code that reads options, so a changed option has to be changed here by hand.
constexpr const char* kHelpPage = R"(zel: a menu-driven database for the text terminal

usage: zel [--home DIR] [--keys FILE] [--screen FILE]
       zel check|rebuild|export|import [--home DIR] VIEW ...
       zel run [--home DIR] [--access NAME] PROCEDURE
       zel --help | --version

Options:
  --home DIR     the data home; default $ZEL_HOME, else ~/.local/share/zel.
                 A missing or empty home is filled with a copy of the demo.
  --keys FILE    read the keys from a key script instead of the keyboard, on a
                 headless 80 x 25 screen (see man zel for the script's syntax)
  --screen FILE  when zel ends, write the screen to FILE as text (and before it
                 the snapshots the key script asks for with {SNAP})
  -h, --help     show this help and exit (anywhere on the line, also in a job)
  --version      show the version and exit (the same)

Jobs on a view of drive B:, without a terminal:
  zel check   [--home DIR] VIEW    list what is wrong with the view's files
  zel rebuild [--home DIR] VIEW    build the index and control file again
  zel export  [--home DIR] VIEW [--fields 1,3,5] [--format csv|text]
              [--query Q]          write the records in key order to stdout,
                                   those the query (#6=TX AND #8>1000) accepts
  zel import  [--home DIR] VIEW FILE.csv [--dry-run]
                                   add the rows of a CSV file, all or none
A report procedure, unattended (a nightly job):
  zel run [--home DIR] [--access NAME] PROCEDURE
                                   run its steps, their reports to the printers

Starting: at "ENTER ACCESS NAME =>" type DEMO and Enter (the demo's access
name with every right; VIEW may only browse). Type 1 in the top menu, then
a view name (CUST, ORDERS, ...) or L for the list of names.
Quitting: 8 in the top menu, or F3 at "ENTER ACCESS NAME =>".

Keys (where the terminal keeps a key for itself, type Esc and the second key):
  Enter            accept the input
  F1 F2 F3         Esc 1, 2, 3   end or cancel what you are doing (F3 leaves)
  F4               Esc 4         help for the prompt you are at
  Alt-F4           Esc N         the note pad: three lines that stay with you
  F5 ... F10       Esc 5 ... 0   the prompt's own functions
  Esc Esc                        Esc
  Ctrl-K           blank the input area from the cursor to its end
  Backspace, Left  move left without erasing; Del erases, Ins inserts
In an input area typing replaces the character under the cursor, a full area
moves on by itself, and Enter on an untouched area keeps its value.

Exit status: 0 ended at the top menu or the job done; 1 failed (a message on
stderr); 2 a usage error; 3 the key script was used up; 128+N ended by
signal N.

More in man zel, and behind F4 at every prompt inside zel.
)";

}  // namespace

std::string version_text() {
  // The std::string comes first because two string literals cannot be joined with +.
  std::string text = std::string("zel ") + ZEL_VERSION;
  // The revision lives only inside this if; an empty one leaves just name and version, with no
  // empty brackets.
  if (const std::string revision = ZEL_REVISION; !revision.empty()) text += " (git " + revision + ")";
  return text;
}

std::string help_text() { return kHelpPage; }

}  // namespace zel
