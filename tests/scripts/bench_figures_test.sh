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

# A program whose later row brings counters the first lacked, then ends before its last row:
# the finished rows keep their figures and the row not reached is named.
fake=$(mktemp -d)
trap 'rm -f "$page"; rm -rf "$fake"' EXIT
mkdir "$fake/bench"
cat >"$fake/bench/fake_bench" <<'FAKE'
#!/usr/bin/env bash
for argument; do
  [[ $argument == --benchmark_list_tests ]] && { printf '%s\n' BM_First BM_Second BM_Third/iterations:1; exit 0; }
  [[ $argument == --benchmark_out=* ]] && out=${argument#*=}
done
cat >"$out" <<'JSON'
{"context": {}, "benchmarks": [
{"name": "BM_First", "run_type": "iteration", "iterations": 12000, "real_time": 41250.5, "cpu_time": 40000, "time_unit": "us"},
{"name": "BM_Second", "run_type": "iteration", "iterations": 1, "real_time": 2.5, "cpu_time": 2.5, "time_unit": "s", "peak growth %": 6.86534, "days/s": 158023}
JSON
echo "second: draws 5 digest 0badf00d"
exit 134
FAKE
chmod +x "$fake/bench/fake_bench"
scripts/bench-figures -o "$page" "$fake" fake_bench 2>/dev/null || failed=1
expect 'ended with status 134\. Not reached: BM_Third\.$'
expect '^\| BM_First \| 41\.25 ms \| 40 ms \| 12,000 \|  \|$'
expect '^\| BM_Second \| 2\.5 s \| 2\.5 s \| 1 \| peak growth % 6\.865, days/s 158,023 \|$'
expect '^second: draws 5 digest 0badf00d$'

cp "$page" "$page.before"
scripts/bench-figures -o "$page" "$build" no_such_bench 2>/dev/null
status=$?
((status == 2)) || { echo "bench_figures_test: a missing program gave status $status, not 2" >&2; failed=1; }
cmp -s "$page" "$page.before" || { echo "bench_figures_test: a refused run changed the page" >&2; failed=1; }
rm -f "$page.before"
exit $failed
