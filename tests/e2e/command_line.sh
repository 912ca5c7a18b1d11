#!/usr/bin/env bash
# Bad arguments exit 2 with the usual two-line message, before anything starts; --help
# prints the usage and exits 0.
set -uo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "command_line: $*" >&2; exit 1; }

refused() {  # expected fragment, arguments...
  local want="$1"; shift
  "$bin" "$@" >"$dir/out" 2>"$dir/err"
  local rc=$?
  [ "$rc" -eq 2 ] || fail "'$*' exited $rc, not 2"
  [ ! -s "$dir/out" ] || fail "'$*' printed to stdout: $(head -2 "$dir/out")"
  [ "$(wc -l <"$dir/err")" -eq 2 ] || fail "'$*' wrote more than the message: $(head -5 "$dir/err")"
  grep -q -- "$want" "$dir/err" || fail "'$*' did not mention '$want': $(cat "$dir/err")"
  grep -q "see volley --help" "$dir/err" || fail "'$*' gave no pointer to --help"
}

refused "no scene named 'nosuch'" --headless --seconds 1 --scene nosuch --data-dir "$dir/data"
refused "--help takes no value" --help=1
refused "--seed" --seed " -1"
refused "--seconds" --seconds 0x10
refused "--window" --window 100.5x200.7
[ ! -e "$dir/data" ] || fail "a refused command line still created the data folder"

"$bin" --help >"$dir/out" 2>"$dir/err" || fail "--help exited $?"
grep -q -- "--scene NAME" "$dir/out" || fail "--help printed no usage"
echo "command_line: refused arguments exit 2 before anything starts"
