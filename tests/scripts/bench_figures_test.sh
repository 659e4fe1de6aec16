#!/usr/bin/env bash
# scripts/bench-figures over one short benchmark of this build: the page it writes holds the
# run's load, the program's section, its row with a time and the rows its filter left out; a
# program that is not built is refused (status 2) and leaves the page as it was.
#   tests/scripts/bench_figures_test.sh BUILD_FOLDER
set -uo pipefail
build=$(cd "$1" && pwd)
cd "$(dirname "$0")/../.."
page=$(mktemp)
trap 'rm -f "$page"' EXIT
failed=0
expect() {
  grep -qE "$1" "$page" || { echo "bench_figures_test: no line matching '$1' in the page:" >&2; cat "$page" >&2; failed=1; }
}

scripts/bench-figures -o "$page" "$build" textdatabase_bench:BM_LookupPlainText 2>/dev/null || failed=1
expect '^# Benchmarks$'
expect '^## textdatabase_bench$'
expect '^Load [0-9.]+ [0-9.]+ [0-9.]+ before, [0-9.]+ [0-9.]+ [0-9.]+ after; the program ran [0-9]+ s\.'
# The rows the filter left out are named; a time carries the unit that keeps it readable.
expect 'Left out of this run \(filter `BM_LookupPlainText`\): .*BM_LoadTables'
expect '^\| BM_LookupPlainText \| [0-9.]+ (ns|us) \| [0-9.]+ (ns|us) \| [0-9,]+ \|'
expect '^The whole run took [0-9]+ s\.$'

cp "$page" "$page.before"
scripts/bench-figures -o "$page" "$build" no_such_bench 2>/dev/null
status=$?
((status == 2)) || { echo "bench_figures_test: a missing program gave status $status, not 2" >&2; failed=1; }
cmp -s "$page" "$page.before" || { echo "bench_figures_test: a refused run changed the page" >&2; failed=1; }
rm -f "$page.before"
exit $failed
