#!/usr/bin/env bash
# Runs each test function of the named classes alone, under a clock that starts a moment
# before midnight (at a month's end, at a year's end, at a day's end mid-month), so that
# every function's first windows, prints and files are made either side of midnight.
# usage: midnight.sh LIBFAKETIME EXECUTABLE CLASS...
set -u
lib=$1 exe=$2
shift 2
starts=("2026-12-31 23:59:59.1" "2027-02-28 23:59:59.5" "2027-06-15 23:59:59.9")
failed=0 runs=0
for class in "$@"; do
  mapfile -t functions < <("$exe" -class "$class" -functions 2>/dev/null | sed -n 's/^ *\([A-Za-z_0-9]*\)()$/\1/p')
  if [ ${#functions[@]} -eq 0 ]; then
    echo "no test functions in $class"
    exit 1
  fi
  for start in "${starts[@]}"; do
    for f in "${functions[@]}"; do
      runs=$((runs + 1))
      if ! out=$(LD_PRELOAD="$lib" DONT_FAKE_MONOTONIC=1 FAKETIME="@$start" "$exe" -class "$class" "$f" 2>&1); then
        failed=$((failed + 1))
        echo "FAILED: $class::$f with the clock started at $start"
        echo "$out" | grep -A6 '^FAIL' | head -40
      fi
    done
  done
done
echo "$runs runs, $failed failed"
[ "$failed" -eq 0 ]
