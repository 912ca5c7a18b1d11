#!/usr/bin/env bash
# 200 seeded bot runs, each re-played by --verify to the very end it claims: whole
# sessions from the home screen, both bots, some at --speed 3 and some at --fps 30. Some
# runs take the continue; every fifth session plays one long run first (the start panel
# offers a saved run only from turn 50), so later runs of it may resume a saved run.
set -euo pipefail
volley="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
jobs=3
want=200

session() {  # seed: one whole session, its bot, speed and frame rate chosen by the seed
  local seed=$1 bot=simple seconds=420 extra=()
  (( seed % 2 )) && bot=plan
  if (( seed % 5 == 0 )); then bot=plan; seconds=1500; extra+=(--autoplay-turns 55); fi
  (( seed % 3 == 1 )) && extra+=(--speed 3)
  (( seed % 3 == 2 )) && extra+=(--fps 30)
  "$volley" --headless "--autoplay=$bot" --ads=finish --seed "$seed" --seconds "$seconds" "${extra[@]}" \
    --data-dir "$dir/s$seed" >/dev/null 2>&1 || echo "session $seed exited with $?" >>"$dir/failures"
}
export -f session
export volley dir
seq 1 30 | xargs -P "$jobs" -I{} bash -c 'session {}'
[ ! -s "$dir/failures" ] || { cat "$dir/failures"; exit 1; }

ls "$dir"/s*/replays/*.replay >"$dir/all"
have=$(wc -l <"$dir/all")
[ "$have" -ge "$want" ] || { echo "replay runs: only $have runs recorded"; exit 1; }
head -n "$want" "$dir/all" >"$dir/files"
# Each verdict on a line of its own: the file, the exit code, the JSON line.
xargs -P "$jobs" -I{} bash -c 'code=0; out=$("$volley" --verify "{}" 2>/dev/null) || code=$?; echo "{} $code $out"' \
  <"$dir/files" >"$dir/verdicts"

python3 - "$dir" "$want" <<'PY'
import json, sys
d, want = sys.argv[1], int(sys.argv[2])
bad, resumed, continued, turns = [], 0, 0, 0
for line in open(f"{d}/verdicts"):
    path, code, out = line.rstrip("\n").split(" ", 2)
    v = json.loads(out) if out.startswith("{") else {}
    if code != "0" or not v.get("equal"):
        bad.append(f"{path}: exit {code}: {out}")
        continue
    text = open(path).read()
    resumed += "start resumed" in text
    continued += " continue\n" in text
    turns += v["outcome"]["turn"]
n = sum(1 for _ in open(f"{d}/verdicts"))
if n != want:
    sys.exit(f"replay runs: {n} verdicts for {want} runs")
if bad:
    sys.exit("replay runs: %d of %d differ:\n%s" % (len(bad), n, "\n".join(bad[:5])))
if not resumed or not continued:
    sys.exit(f"replay runs: {resumed} resumed and {continued} continued runs: the mix is not covered")
print(f"replay runs: {n} runs verify equal ({resumed} resumed, {continued} continued, {turns} turns)")
PY
