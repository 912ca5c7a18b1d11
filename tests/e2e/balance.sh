#!/usr/bin/env bash
# The balance report on a tiny sample: three whole games of each bot, capped early, give a
# report folder whose summary and pictures come from those runs.
set -euo pipefail
bin="$1"
root="$(cd "$(dirname "$0")/../.." && pwd)"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
export VOLLEY_BUILD_DIR="$(dirname "$bin")"

for bot in plan simple; do
  "$root/tools/balance" --runs 3 --turns 14 --jobs 3 --bot $bot --out "$dir/$bot" >"$dir/$bot.out" 2>"$dir/$bot.err" || {
    echo "tools/balance --bot $bot failed:"; tail -5 "$dir/$bot.err"; exit 1; }
done

/usr/bin/python3 - "$dir" <<'PY'
import json, os, sys

d = sys.argv[1]
def need(cond, msg):
    if not cond:
        print("FAIL:", msg)
        sys.exit(1)

for bot in ("plan", "simple"):
    out = os.path.join(d, bot)
    s = json.load(open(os.path.join(out, "summary.json")))
    need(s["runs"] == 3 and s["bot"] == bot, f"{bot}: summary of the wrong runs")
    need([r["seed"] for r in s["perRun"]] == [1, 2, 3], f"{bot}: seeds {[r['seed'] for r in s['perRun']]}")
    turns = sorted(r["turn"] for r in s["perRun"])
    need(s["median_turn"] == turns[1], f"{bot}: median turn {s['median_turn']} of {turns}")
    need(sorted(r["score"] for r in s["perRun"])[1] == s["median_score"], f"{bot}: median score")
    need(all(r["finished"] for r in s["perRun"]), f"{bot}: a run never reached the result screen")
    need(s["runsWithErrors"] == 0, f"{bot}: errors in a run's log")
    # Every run ends on the result screen; one the cap ended says so.
    for r in s["perRun"]:
        need(r["resignedAt"] is None or r["resignedAt"] == 14, f"{bot}: resigned at {r['resignedAt']}")
        need(r["resignedAt"] is None or r["turn"] >= 14, f"{bot}: a capped run ended before the cap")
    need(s["cappedRuns"] == sum(r["resignedAt"] is not None for r in s["perRun"]), f"{bot}: capped count")
    need(s["byTurn"]["balls"][0] == {"turn": 1, "p10": 1, "median": 1, "p90": 1, "n": 3}, f"{bot}: turn 1 balls")
    need(all(p["turn"] < 14 for p in s["byTurn"]["volleySeconds"]), f"{bot}: turns past the cap charted")
    need(s["economy"]["skins"] and all("cost" in k for k in s["economy"]["skins"]), f"{bot}: no skin prices read")
    coins = [r["coins"] for r in s["perRun"]]
    need(s["economy"]["coinsPerRun"]["median"] == sorted(coins)[1], f"{bot}: coins per run")
    html = open(os.path.join(out, "report.html")).read()
    need(len(s["figures"]) >= 7, f"{bot}: only {len(s['figures'])} figures")
    for name, f in s["figures"].items():
        png = os.path.join(out, f["file"])
        need(os.path.getsize(png) > 2000 and open(png, "rb").read(8) == b"\x89PNG\r\n\x1a\n", f"{bot}: {png}")
        need(f"src='{f['file']}'" in html, f"{bot}: the page does not show {f['file']}")
    lines = open(os.path.join(d, bot + ".out")).read().splitlines()
    need(sum(1 for l in lines if l.endswith(".png]")) == len(s["figures"]), f"{bot}: not one line per figure")
print("ok: both bots' tiny reports are whole")
PY
