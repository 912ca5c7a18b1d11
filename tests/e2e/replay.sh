#!/usr/bin/env bash
# Two headless autoplay runs with the same seed write the same trace; another seed differs.
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
run() {  # seed, name
  "$bin" --headless --scene 3_Play --autoplay --seconds 40 --seed "$1" --data-dir "$dir/data-$2" \
    --trace "$dir/$2.jsonl" >/dev/null 2>&1
}
run 21 a
run 21 b
run 22 c
[ -s "$dir/a.jsonl" ] || { echo "no trace written"; exit 1; }
grep -q '"event":"shot"' "$dir/a.jsonl" || { echo "the bot never shot"; exit 1; }
if ! cmp -s "$dir/a.jsonl" "$dir/b.jsonl"; then
  echo "same seed, different traces:"; diff "$dir/a.jsonl" "$dir/b.jsonl" | head -5; exit 1
fi
if cmp -s "$dir/a.jsonl" "$dir/c.jsonl"; then echo "another seed gave the same trace"; exit 1; fi
echo "replay: $(wc -l < "$dir/a.jsonl") identical trace lines"
