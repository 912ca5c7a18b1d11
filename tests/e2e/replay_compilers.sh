#!/usr/bin/env bash
# The same seeded runs built by GCC and by Clang play out alike: the same replay file byte
# for byte and the same trace event for event, and each build verifies the other's
# replays as equal. The Clang build of the game lives in <build>/clang and is made here
# when missing (through ccache where it is installed, so a second time costs little).
set -euo pipefail
gcc_volley="$1"
build="$(cd "$(dirname "$gcc_volley")" && pwd)"
source="$(cd "$(dirname "$0")/../.." && pwd)"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "replay compilers: $*" >&2; exit 1; }

clang=$(command -v clang++-14 || command -v clang++ || true)
[ -n "$clang" ] || fail "no clang++ (tools/setup installs clang-14)"
cbuild="$build/clang"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$source")}"
fi
if [ ! -f "$cbuild/CMakeCache.txt" ]; then
  cmake -S "$source" -B "$cbuild" -DCMAKE_CXX_COMPILER="$clang" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
    >"$dir/configure.log" 2>&1 || fail "configuring the Clang build failed: $(tail -5 "$dir/configure.log")"
fi
cmake --build "$cbuild" --target volley -j"$(nproc)" >"$dir/build.log" 2>&1 ||
  fail "the Clang build failed: $(grep -m5 -E 'error|Error' "$dir/build.log")"
clang_volley="$cbuild/volley"
grep -q "clang" "$cbuild/CMakeCache.txt" || fail "$cbuild is not a Clang build"

run() {  # binary, name, extra options
  local bin="$1" name="$2"; shift 2
  "$bin" --headless --scene 3_Play --seconds 100000 --data-dir "$dir/$name" --trace "$dir/$name.jsonl" "$@" \
    >"$dir/$name.out" 2>&1 || fail "$name: exit $? ($(tail -2 "$dir/$name.out"))"
  ls "$dir/$name/replays/"*.replay >/dev/null 2>&1 || fail "$name: no replay written"
}
cases=("plan --autoplay=plan --autoplay-turns 40 --seed 3" "simple --autoplay=simple --seed 8"
       "fast --autoplay=plan --autoplay-turns 25 --seed 4 --speed 3")
for c in "${cases[@]}"; do
  read -r name opts <<<"$c"
  # shellcheck disable=SC2086
  run "$gcc_volley" "gcc-$name" $opts
  # shellcheck disable=SC2086
  run "$clang_volley" "clang-$name" $opts
  g=$(ls "$dir/gcc-$name/replays/"*.replay) c=$(ls "$dir/clang-$name/replays/"*.replay)
  cmp -s "$g" "$c" || fail "$name: the two builds wrote different replays: $(diff "$g" "$c" | head -4)"
  python3 - "$dir/gcc-$name.jsonl" "$dir/clang-$name.jsonl" "$name" <<'PY'
import json, sys
def load(p):
    out = []
    for line in open(p):
        e = json.loads(line)
        if e["event"] == "log":
            continue
        out.append(json.dumps({k: v for k, v in e.items() if k not in ("t", "frame", "path")}, sort_keys=True))
    return out
a, b, name = load(sys.argv[1]), load(sys.argv[2]), sys.argv[3]
for i, (x, y) in enumerate(zip(a, b)):
    if x != y:
        sys.exit(f"replay compilers: {name}: the traces part at event {i}:\n  gcc   {x}\n  clang {y}")
if len(a) != len(b):
    sys.exit(f"replay compilers: {name}: {len(a)} events from GCC, {len(b)} from Clang")
PY
  for pair in "$clang_volley:$g" "$gcc_volley:$c"; do
    out=$("${pair%%:*}" --verify "${pair#*:}" 2>/dev/null) || fail "$name: ${pair%%:*} --verify: $out"
  done
  echo "replay compilers: $name: same replay and trace from GCC and Clang, each verifies the other's: $(tail -2 "$g" | head -1)"
done
