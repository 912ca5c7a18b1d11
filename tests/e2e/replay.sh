#!/usr/bin/env bash
# Two headless autoplay runs with the same seed write the same trace; another seed differs.
# Both bots: the planning one (the default) and the simple one.
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
run() {  # bot, seed, name
  "$bin" --headless --scene 3_Play "--autoplay=$1" --seconds 40 --seed "$2" --data-dir "$dir/data-$3" \
    --trace "$dir/$3.jsonl" >/dev/null 2>&1
}
for bot in plan simple; do
  run $bot 21 $bot-a
  run $bot 21 $bot-b
  run $bot 22 $bot-c
  [ -s "$dir/$bot-a.jsonl" ] || { echo "$bot: no trace written"; exit 1; }
  grep -q '"event":"shot"' "$dir/$bot-a.jsonl" || { echo "$bot: the bot never shot"; exit 1; }
  if ! cmp -s "$dir/$bot-a.jsonl" "$dir/$bot-b.jsonl"; then
    echo "$bot: same seed, different traces:"; diff "$dir/$bot-a.jsonl" "$dir/$bot-b.jsonl" | head -5; exit 1
  fi
  if cmp -s "$dir/$bot-a.jsonl" "$dir/$bot-c.jsonl"; then echo "$bot: another seed gave the same trace"; exit 1; fi
  echo "replay ($bot): $(wc -l < "$dir/$bot-a.jsonl") identical trace lines"
done
