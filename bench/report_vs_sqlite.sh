#!/usr/bin/env bash
# A list report of 30,000 orders beside sqlite3. Builds a view of the ORDERS
# shape with zel's own file code (zel_demobuild on generated rows), then
# runs zel headless on a key script that sorts the orders by status and
# item, breaks on both, totals QUANTITY and AMOUNT and prints the list to
# the plain-text printer file; sqlite3 gets the same rows (read from zel's
# data file) and writes the same sums (GROUP BY status and item, by status,
# and the grand total, in the sort order) into a file. Prints the median of
# 5 whole-process times of each, their ratio and both peak memories, and
# checks that the two agree on every total.
#
#   bench/report_vs_sqlite.sh        (BUILD=dir to use another build dir, ROWS=n)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$here/build/bench}
rows=${ROWS:-30000}
for tool in sqlite3 python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "report_vs_sqlite: $tool is missing (scripts/setup installs it)"; exit 1; }
done
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEL_TESTS=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-6}" --target zel zel_demobuild demo_home >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The rows: the demo's customers, $rows orders of the demo's shape.
mkdir -p "$work/src"
cp "$here/data/demo-src/"*.txt "$work/src/"
python3 - "$rows" "$work/src/customers.txt" >"$work/src/orders.txt" <<'PY'
import random, sys
rng = random.Random(11)
items = ["INK BLACK", "INK COLOR", "PENS BLUE (12)", "LABELS (100)", "DESK LAMP", "FOLDERS (10)", "CHAIR",
         "MONITOR STAND", "PAPER A4 500", "STAPLER", "ENVELOPES (50)", "KEYBOARD"]
# order no.|customer no.|order date|item|quantity|unit price|status|customer name (the amount is computed)
names = dict(l.rstrip("\n").split("|")[:2] for l in open(sys.argv[2]) if l.strip() and not l.startswith("#"))
customers = sorted(names)
for i in range(int(sys.argv[1])):
    c = rng.choice(customers)
    print(f"{100001 + i}|{c}|{rng.randint(1, 12):02d}/{rng.randint(1, 28):02d}/{rng.choice([2025, 2026])}"
          f"|{rng.choice(items)}|{rng.randint(1, 40)}|{rng.randint(100, 25000) / 100:.2f}|{rng.choice('OSC')}|{names[c]}")
PY
"$build/zel_demobuild" "$here/data/demo" "$work/src" "$work/built"
cp -r "$build/demo" "$work/home"
cp "$work/built/B/"ORDERS.* "$work/home/B/"

# The key script: DEMO opens ORDERS for data entry; the options menu sorts by
# STATUS (9) with a break, then ITEM (5) with the inner break, makes AMOUNT
# (8) a sum in the totals menu and goes back to entry; the output menu takes
# the full report type and prints one copy; then entry ends (the script ends
# zel there).
cat >"$work/keys" <<'KEYS'
DEMO{ENTER}1orders{ENTER}1
SS{ENTER}9{ENTER}B{ENTER}5{ENTER}B{ENTER}R{ENTER}
T{ENTER}8{ENTER}S{ENTER}R{ENTER}
R{ENTER}
OTFP{ENTER}
E{ENTER}
KEYS

median() { python3 -c "import statistics,sys; print(statistics.median(float(x) for x in sys.argv[1:]))" "$@"; }
# sqlite3: the rows as zel stored them (90-byte records of ORDERS.DAT: the
# amount at 56 is computed from the quantity and the unit price).
python3 - "$work/home/B/ORDERS.DAT" >"$work/load.sql" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
print("CREATE TABLE o (status TEXT, item TEXT, quantity INTEGER, amount NUMERIC);\nBEGIN;")
for at in range(0, len(data) - 89, 90):
    r = data[at:at + 90].decode("latin-1")
    print(f"INSERT INTO o VALUES ('{r[65]}','{r[21:41].strip()}',{r[41:46].strip()},{r[55:65].strip()});")
print("COMMIT;")
PY
cat >>"$work/load.sql" <<SQL
.output $work/sums.txt
SELECT kind || '|' || name || '|' || q || '|' || printf('%.2f', a) FROM (
  SELECT 'I' AS kind, item AS name, status AS s, 0 AS lvl, SUM(quantity) AS q, SUM(amount) AS a FROM o GROUP BY status, item
  UNION ALL SELECT 'S', status, status, 1, SUM(quantity), SUM(amount) FROM o GROUP BY status
  UNION ALL SELECT 'G', '', '~', 2, SUM(quantity), SUM(amount) FROM o)
ORDER BY s, lvl, name;
SQL
# Five runs of each, taken in turns so that a busy machine slows both alike.
zel_times=(); zel_mem=(); sql_times=(); sql_mem=()
for run in 1 2 3 4 5; do
  rm -rf "$work/run" && cp -r "$work/home" "$work/run"
  /usr/bin/time -f "%e %M" -o "$work/time" "$build/zel" --home "$work/run" --keys "$work/keys" --screen /dev/null || true
  read -r t m < <(tail -1 "$work/time"); zel_times+=("$t"); zel_mem+=("$m")
  rm -f "$work/orders.db"
  /usr/bin/time -f "%e %M" -o "$work/time" sqlite3 "$work/orders.db" <"$work/load.sql"
  read -r t m < <(tail -1 "$work/time"); sql_times+=("$t"); sql_mem+=("$m")
done
grep -q "^$rows RECORDS PROCESSED" "$work/run/print/lpt1.txt" ||
  { echo "report_vs_sqlite: zel did not print the list of $rows records"; tail -5 "$work/run/print/lpt1.txt" 2>/dev/null; exit 1; }

# The totals of the printed list in the same form.
python3 - "$work/run/print/lpt1.txt" >"$work/zel_sums.txt" <<'PY'
import re, sys
def val(line, name):
    m = re.search(name + r"=([-0-9,.]+)", line)
    return m.group(1).replace(",", "") if m else "?"
# A totals line goes on on the lines that start at position 9 (after a
# page header, when the page ended in between).
joined = []
for line in open(sys.argv[1], encoding="utf-8"):
    line = line.rstrip("\n")
    if line.startswith("        ") and line[8:9] != " " and "=" in line:
        last = max(i for i, l in enumerate(joined) if l.startswith(("TOTAL=>", "GRAND TOTAL:")))
        joined[last] += " " + line.strip()
    else:
        joined.append(line)
for line in joined:
    if line.startswith("TOTAL=>ITEM "):
        key = "I|" + line[12:line.find("QUANTITY=")].strip()
    elif line.startswith("TOTAL=>STATUS (O/S/C) "):
        key = "S|" + line[22]
    elif line.startswith("GRAND TOTAL:"):
        key = "G|"
    else:
        continue
    print(f"{key}|{val(line, 'QUANTITY')}|{val(line, 'AMOUNT')}")
PY
if ! diff -q "$work/sums.txt" "$work/zel_sums.txt" >/dev/null; then
  echo "report_vs_sqlite: the totals differ"; diff "$work/sums.txt" "$work/zel_sums.txt" | head; exit 1
fi

zt=$(median "${zel_times[@]}"); st=$(median "${sql_times[@]}")
zm=$(median "${zel_mem[@]}"); sm=$(median "${sql_mem[@]}")
python3 - "$zt" "$st" "$zm" "$sm" "$rows" "$(wc -l <"$work/sums.txt")" <<'PY'
import sys
zt, st, zm, sm = map(float, sys.argv[1:5])
print(f"{sys.argv[5]} records, {sys.argv[6]} totals lines, the same in both")
print(f"zel (sort, list, print):        {zt * 1000:8.0f} ms  peak {zm / 1024:6.1f} MB  (median of 5)")
print(f"sqlite3 (load, GROUP BY, file): {st * 1000:8.0f} ms  peak {sm / 1024:6.1f} MB  (median of 5)")
print(f"time zel / sqlite3   = {zt / st:5.2f}  (aim: at most 1)")
print(f"memory zel / sqlite3 = {zm / sm:5.2f}  (aim: at most 2)")
PY
