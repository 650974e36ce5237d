#!/usr/bin/env bash
# ZELPACK's import, export and rebuild of 30,000 records beside sqlite3 and
# one read of the data file: builds the benchmarks (Release), runs
# bench_pack, gives sqlite3 the same CSV (.import into a table with an
# index on the key, then .mode csv export in key order, on a database file
# on disk) and prints the times and the ratios.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$here/build/bench}
command -v sqlite3 >/dev/null || { echo "pack_vs_sqlite: sqlite3 is missing (scripts/setup installs it)"; exit 1; }
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEL_BENCH=ON -DZEL_TESTS=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-6}" --target bench_pack demo_home >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ZEL_DEMO=$build/demo ZEL_BENCH_CSV=$work/rows.csv "$build/bench/bench_pack" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$work/zel.json"
ms() { python3 -c "import json,sys; d=json.load(open('$work/zel.json')); print([b['real_time'] for b in d['benchmarks'] if b['name']==sys.argv[1]][0])" "$1"; }
import_ms=$(ms BM_ImportCsv_median)
export_ms=$(ms BM_ExportCsv_median)
rebuild_ms=$(ms BM_Rebuild_median)
nosync_ms=$(ms BM_RebuildNoSync_median)
read_ms=$(ms BM_ReadDataFile_median)

cat >"$work/import.sql" <<SQL
CREATE TABLE cust (no TEXT, name TEXT, street TEXT, city TEXT, state TEXT, phone TEXT, balance REAL, since TEXT, rating TEXT);
CREATE INDEX cust_no ON cust (no);
.import --csv --skip 1 $work/rows.csv cust
SQL
cat >"$work/export.sql" <<SQL
.headers on
.mode csv
.output $work/out.csv
SELECT * FROM cust ORDER BY no;
SQL
best() {  # best of 5 runs of "$@", in microseconds
  local b="" t0 t1 t
  for run in 1 2 3 4 5; do
    [ "$1" = import ] && rm -f "$work/cust.db"
    t0=$(date +%s%N)
    sqlite3 "$work/cust.db" <"$work/$1.sql"
    t1=$(date +%s%N)
    t=$(( (t1 - t0) / 1000 ))
    if [ -z "$b" ] || [ "$t" -lt "$b" ]; then b=$t; fi
  done
  echo "$b"
}
sqlite_import=$(best import)
sqlite_export=$(best export)
[ "$(wc -l <"$work/out.csv")" -eq 30001 ] || { echo "pack_vs_sqlite: sqlite3 did not export 30000 rows"; exit 1; }

python3 - "$import_ms" "$export_ms" "$rebuild_ms" "$read_ms" "$sqlite_import" "$sqlite_export" "$nosync_ms" <<'PY'
import sys
imp, exp, reb, read, simp, sexp, nosync = map(float, sys.argv[1:])
simp /= 1000; sexp /= 1000
print(f"zel import of 30000 CSV rows into an empty view: {imp:8.1f} ms (median of 5)")
print(f"sqlite3 .import into a table with an index:      {simp:8.1f} ms (best of 5)")
print(f"zel export of 30000 records as CSV:              {exp:8.1f} ms (median of 5)")
print(f"sqlite3 .mode csv export in key order:           {sexp:8.1f} ms (best of 5)")
print(f"zel rebuild of the 30000-record index:           {reb:8.1f} ms (median of 5)")
print(f"the same with sync = off (no disk waits):        {nosync:8.1f} ms (median of 5)")
print(f"one read of the data file:                       {read:8.1f} ms (median of 5)")
print(f"import / sqlite  = {imp / simp:5.2f}  (aim: at most 1)")
print(f"export / sqlite  = {exp / sexp:5.2f}  (aim: at most 1)")
print(f"rebuild / read   = {reb / read:5.2f}  (aim: at most 3)")
print(f"  with sync = off = {nosync / read:5.2f}")
PY
