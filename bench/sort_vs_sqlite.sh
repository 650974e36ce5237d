#!/usr/bin/env bash
# The sort of a report beside one read of the data file and beside sqlite3:
# builds the benchmarks (Release), runs bench_sort, gives sqlite3 the same
# 30,000 rows (CREATE TABLE and INSERT in one transaction, then SELECT ...
# ORDER BY item, price into a file, on a database file on disk) and prints
# the times and the ratios.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$here/build/bench}
command -v sqlite3 >/dev/null || { echo "sort_vs_sqlite: sqlite3 is missing (scripts/setup installs it)"; exit 1; }
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEL_BENCH=ON -DZEL_TESTS=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-6}" --target bench_sort >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ZEL_BENCH_ROWS=$work/rows.txt "$build/bench/bench_sort" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$work/zel.json"
ms() { python3 -c "import json,sys; d=json.load(open('$work/zel.json')); print([b['real_time'] for b in d['benchmarks'] if b['name']==sys.argv[1]][0])" "$1"; }
sort_ms=$(ms BM_SortByItemAndPrice_median)
read_ms=$(ms BM_ReadDataFileInKeyOrder_median)

{
  echo "BEGIN;"
  echo "CREATE TABLE orders (item TEXT, price REAL);"
  awk -F'|' '{ printf "INSERT INTO orders VALUES (%c%s%c, %s);\n", 39, $1, 39, $2 }' "$work/rows.txt"
  echo "COMMIT;"
  echo ".output $work/sorted.txt"
  echo "SELECT item, price FROM orders ORDER BY item, price;"
} >"$work/load.sql"
best=""
for run in 1 2 3 4 5; do
  rm -f "$work/orders.db"
  t0=$(date +%s%N)
  sqlite3 "$work/orders.db" <"$work/load.sql"
  t1=$(date +%s%N)
  t=$(( (t1 - t0) / 1000 ))
  if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
done
sqlite_ms=$(python3 -c "print($best / 1000)")
[ "$(wc -l <"$work/sorted.txt")" -eq 30000 ] || { echo "sort_vs_sqlite: sqlite3 did not return 30000 rows"; exit 1; }

python3 - "$sort_ms" "$read_ms" "$sqlite_ms" <<'PY'
import sys
sort, read, sqlite = map(float, sys.argv[1:])
print(f"zel sort of 30000 records by item and price: {sort:8.1f} ms (median of 5)")
print(f"one read of the data file in key order:      {read:8.1f} ms (median of 5)")
print(f"sqlite3 insert + ORDER BY into a file:       {sqlite:8.1f} ms (best of 5)")
print(f"sort / read   = {sort / read:5.2f}  (aim: at most 3)")
print(f"sort / sqlite = {sort / sqlite:5.2f}  (aim: at most 1)")
PY
