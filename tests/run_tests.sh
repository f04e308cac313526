#!/usr/bin/env bash
# Runs every test of a build folder and ends with the skipped ones, each with
# the line it printed why: CTest shows a skipped test's output only with -V.
#   tests/run_tests.sh BUILD_DIR
set -uo pipefail
build=$1
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
ctest --test-dir "$build" --output-on-failure --no-tests=error --parallel "$(nproc)" | tee "$summary"
status=${PIPESTATUS[0]}

# The last line a test printed, leaving out GoogleTest's bracketed progress
# lines, from CTest's log of the run.
reason() { # test name
  awk -v name="$1" '
    /^[0-9]+\/[0-9]+ Test: / { current = substr($0, index($0, ": ") + 2); state = 0; line = "" }
    current != name { next }
    /^<end of output>$/ { print line; exit }
    state == 2 && NF && !/^\[/ { line = $0 }
    state == 1 { state = 2 }
    /^Output:$/ { state = 1 }
  ' "$build/Testing/Temporary/LastTest.log"
}

mapfile -t skipped < <(sed -n 's/^\t *[0-9]* - \(.*\) (Skipped)$/\1/p' "$summary")
if ((${#skipped[@]})); then
  echo
  for name in "${skipped[@]}"; do
    echo "$name: $(reason "$name")"
  done
  names=$(printf '%s, ' "${skipped[@]}")
  echo "${#skipped[@]} skipped: ${names%, }"
fi
exit "$status"
