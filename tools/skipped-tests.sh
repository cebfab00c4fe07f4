#!/usr/bin/env bash
# skipped-tests.sh BUILD: after ctest, lists the tests of its last run in BUILD that were skipped,
# each with the reason it gave: a line of its own beginning "SKIPPED:" (the scripts' tests), or
# GoogleTest's "Skipped" note and the message under it. Prints nothing when none was skipped.
set -euo pipefail

log="$1/Testing/Temporary/LastTest.log"
[[ -f "$log" ]] || exit 0
awk '
  /^[0-9]+\/[0-9]+ Test: / { name = $3; next }
  /^SKIPPED: / { reasons[++count] = name ": " substr($0, 10); next }
  /: Skipped$/ { note = 1; next }
  note { reasons[++count] = name ": " $0; note = 0 }
  END {
    if (count == 0) exit
    print "Skipped, and why:"
    for (i = 1; i <= count; i++) print "  " reasons[i]
  }' "$log"
