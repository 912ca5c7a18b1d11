#!/usr/bin/env bash
# The trace is written in whole lines: a run killed at any moment leaves only lines that
# parse. A trace that cannot be written is said once on standard error and the run exits 1.
set -uo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "trace_file: $*" >&2; exit 1; }

"$bin" --headless --seconds 3 --scene 3_Play --autoplay --data-dir "$dir/d1" --trace /dev/full \
  >"$dir/out" 2>"$dir/err"
rc=$?
[ "$rc" -eq 1 ] || fail "a trace on a full disk exited $rc, not 1"
n=$(grep -c "Trace: cannot write '/dev/full'" "$dir/err")
[ "$n" -eq 1 ] || fail "the failing trace was reported $n times"

for delay in 0.3 0.7 1.1; do
  "$bin" --headless --seconds 600 --scene 3_Play --autoplay --data-dir "$dir/d2" --trace "$dir/k.jsonl" \
    >/dev/null 2>&1 &
  pid=$!
  sleep "$delay"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  [ -s "$dir/k.jsonl" ] || continue
  [ "$(tail -c1 "$dir/k.jsonl" | od -An -c | tr -d ' ')" = '\n' ] || fail "killed after ${delay}s: a cut last line"
  python3 -c 'import json,sys; [json.loads(l) for l in open(sys.argv[1])]' "$dir/k.jsonl" ||
    fail "killed after ${delay}s: a line that does not parse"
done
echo "trace_file: whole lines after kill -9; a full disk is reported once and exits 1"
