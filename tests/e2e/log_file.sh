#!/usr/bin/env bash
# The log file over a long run: --log-level debug keeps a line per sound, which passes the
# file's cap many times over in half an hour of play; the file turns over to volley.log.1,
# and neither ever passes the cap (1 MiB). Prints the sizes.
set -euo pipefail
volley="$1"
dir=$(mktemp -d /tmp/volley-log-XXXXXX)
trap 'rm -rf "$dir"' EXIT
cap=$((1024 * 1024))
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$volley" --headless --scene 3_Play --autoplay --seed 3 \
  --seconds 1800 --data-dir "$dir/data" --log-level debug --log-file "$dir/state/volley.log" \
  >"$dir/out.log" 2>&1 || { echo "log_file: the run failed: $(tail -3 "$dir/out.log")" >&2; exit 1; }
for f in volley.log volley.log.1; do
  [ -f "$dir/state/$f" ] || { echo "log_file: no $f: $(ls "$dir/state")" >&2; exit 1; }
  size=$(stat -c %s "$dir/state/$f")
  [ "$size" -le "$cap" ] || { echo "log_file: $f is $size bytes, over the cap of $cap" >&2; exit 1; }
done
[ "$(ls "$dir/state" | wc -l)" -eq 2 ] || { echo "log_file: more than two files: $(ls "$dir/state")" >&2; exit 1; }
grep -q '^20[0-9-]* [0-9:]* \[D\] Audio: ' "$dir/state/volley.log.1" || { echo "log_file: no timed debug lines" >&2; exit 1; }
# The newest lines are in the current file: the run's own last words are there.
tail -n 1 "$dir/out.log" | sed 's/^\[.\] //' >"$dir/last"
grep -qF -f "$dir/last" "$dir/state/volley.log" || { echo "log_file: the last line '$(cat "$dir/last")' is not in the file" >&2; exit 1; }
echo "log_file: ok (volley.log $(stat -c %s "$dir/state/volley.log") bytes, volley.log.1 $(stat -c %s "$dir/state/volley.log.1") bytes, cap $cap)"
