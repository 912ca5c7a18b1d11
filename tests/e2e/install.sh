#!/usr/bin/env bash
# `cmake --install` into a temporary prefix, then the installed binary plays headless from
# another folder with the build and source trees out of reach: where the system allows a
# private mount namespace, both trees (and the compiled-in install folder) are covered by
# empty folders for the run; in any case the binary must report reading files only from
# the prefix. The runs must find their clips, music, font and ranking list (no missing-asset
# line, the ranking board filled), and the installed tree must hold the desktop entry,
# metainfo, icons, a compressed manual page that lists every option of --help, and a
# stripped binary. Last, cmake/Uninstall.cmake takes the install away again: every file
# and folder it made goes, a file of someone else's in the prefix stays.
set -euo pipefail
volley="$1"
build="$(cd "$(dirname "$volley")" && pwd)"
source="$(cd "$(dirname "$0")/../.." && pwd)"
dir=$(mktemp -d /tmp/volley-install-XXXXXX)
trap 'rm -rf "$dir"' EXIT
prefix="$dir/prefix"
fail() { echo "install: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$dir/install.log" || fail "cmake --install failed: $(tail -3 "$dir/install.log")"
bin="$prefix/bin/volley"
[ -x "$bin" ] || fail "no $bin"

# Everything the game reads at run time is installed.
id="$(sed -n 's/^VOLLEY_APP_ID:STRING=//p' "$build/CMakeCache.txt")"
for f in share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/man/man6/volley.6.gz \
         share/doc/volley/copyright share/doc/volley/changelog.gz; do
  [ -s "$prefix/$f" ] || fail "$f is not installed"
done
[ -n "$(ls "$prefix/share/volley/Sounds/"*.wav 2>/dev/null)" ] || fail "no clips in share/volley/Sounds"
[ -n "$(ls "$prefix/share/volley/Music/"*.ogg 2>/dev/null)" ] || fail "no Ogg Vorbis music in share/volley/Music"
file "$bin" | grep -q ', stripped' || fail "the installed binary is not stripped: $(file "$bin")"
echo "install: the installed binary is $(du -k "$bin" | cut -f1) KiB, the build's $(du -k "$volley" | cut -f1) KiB"
if [ -d "$source/assets" ]; then
  (cd "$source/assets" && find . -type f) | while read -r f; do
    cmp -s "$source/assets/$f" "$prefix/share/volley/$f" || fail "authored asset ${f#./} is not installed"
  done
fi
ls "$prefix/share/volley" | grep -q '^\.' && fail "build stamps were installed: $(ls -a "$prefix/share/volley")"
python3 - "$prefix/share/icons/hicolor" <<'PY'
import struct, sys
for s in (32, 64, 128, 256, 512):
    p = "%s/%dx%d/apps/volley.png" % (sys.argv[1], s, s)
    try:
        head = open(p, "rb").read(24)
    except OSError:
        sys.exit("install: no icon " + p)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or struct.unpack(">II", head[16:24]) != (s, s):
        sys.exit("install: %s is not a %d px PNG" % (p, s))
PY

# Desktop validators, where installed.
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate rejects the desktop entry"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >"$dir/as.log" 2>&1 ||
    fail "appstreamcli rejects the metainfo: $(cat "$dir/as.log")"
fi

# The manual page documents every option that --help lists.
"$bin" --help | grep -o '^  --[a-z0-9-]*' | sed 's/^  --//' >"$dir/options"
[ "$(wc -l <"$dir/options")" -ge 10 ] || fail "--help lists too few options"
gzip -dc "$prefix/share/man/man6/volley.6.gz" >"$dir/volley.6" || fail "the manual page is not gzip"
while read -r o; do
  grep -q -- "\\\\-\\\\-$(echo "$o" | sed 's/-/\\\\-/g')\\\\fR" "$dir/volley.6" || fail "the manual page misses --$o"
done <"$dir/options"

[ "$("$bin" --version)" = "volley $(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")" ] ||
  fail "--version printed '$("$bin" --version)'"

# The run: from an unrelated folder, nothing in the environment pointing at assets.
mkdir -p "$dir/elsewhere" "$dir/config"
compiled="$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")/share/volley"
cat >"$dir/run.sh" <<RUN
#!/usr/bin/env bash
set -e
if [ "\${1:-}" = hide ]; then
  for d in "$source" "$build" "$compiled"; do
    if [ -d "\$d" ]; then mount -t tmpfs -o ro none "\$d"; fi
  done
  [ -z "\$(ls -A "$source")" ] || { echo "the source tree is still visible" >&2; exit 9; }
fi
cd "$dir/elsewhere"
run() { env -u VOLLEY_ASSETS XDG_CONFIG_HOME="$dir/config" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin" --headless "\$@"; }
# A volley of play, with its effects and music; then the home hub, whose bot opens the
# ranking (with this seed, on its second visit).
run --scene 3_Play --autoplay --seed 3 --seconds 12 --data-dir "$dir/data" --trace "$dir/run.jsonl"
run --autoplay --autoplay-turns 2 --ads=finish --seed 13 --seconds 300 --data-dir "$dir/data-home" --trace "$dir/home.jsonl"
RUN
chmod +x "$dir/run.sh"
hidden=no
if unshare --mount --propagation private true 2>/dev/null; then
  unshare --mount --propagation private "$dir/run.sh" hide >"$dir/out.log" 2>&1 || fail "the hidden-tree run failed: $(tail -5 "$dir/out.log")"
  hidden=yes
elif unshare --user --map-root-user --mount true 2>/dev/null; then
  unshare --user --map-root-user --mount "$dir/run.sh" hide >"$dir/out.log" 2>&1 || fail "the hidden-tree run failed: $(tail -5 "$dir/out.log")"
  hidden=yes
else
  "$dir/run.sh" >"$dir/out.log" 2>&1 || fail "the run failed: $(tail -5 "$dir/out.log")"
fi

python3 - "$dir/run.jsonl" "$dir/home.jsonl" "$dir/out.log" "$prefix" "$hidden" <<'PY'
import json, re, sys
trace, home, out, prefix, hidden = sys.argv[1:]
events = [json.loads(l) for l in open(trace) if l.strip()]
log = open(out).read().splitlines()
def fail(msg): sys.exit("install: " + msg)

folders = [l for l in log if "Assets: reading files from" in l]
if len(folders) != 2:
    fail("the run did not say where it reads files from:\n" + "\n".join(log[:20]))
for f in folders:
    listed = f.split("reading files from ", 1)[1].split(", ")
    if listed != [prefix + "/share/volley"]:
        fail("files should come from the prefix only, the run read from %s" % listed)
missing = re.compile(r"no clip at|cannot read|no asset folder|cannot open font|no font found|is not installed|"
                     r"fontconfig has no|Ranking: cannot use")
bad = [l for l in log if missing.search(l)]
if bad:
    fail("missing assets:\n" + "\n".join(bad))
sounds = [e for e in events if e.get("event") == "sound"]
music = [e for e in events if e.get("event") == "music"]
if not sounds or not music:
    fail("the run played no effect or no music (%d, %d), so it proves nothing" % (len(sounds), len(music)))
# The ranking list is an authored file: the home bot's visit fills the board from it.
rankings = [json.loads(l) for l in open(home) if '"event":"ranking"' in l]
if not rankings or any(r.get("rows") != 100 for r in rankings):
    fail("the ranking did not fill its hundred rows from the installed list: %s" % rankings[:3])
print("install: the runs were good (%d effects, %d tracks, the ranking list from the prefix; build and source "
      "trees hidden: %s)" % (len(sounds), len(music), hidden))
PY

# Uninstalling: only what the install listed, and the folders that leaves empty.
mkdir -p "$prefix/share/other"
echo "not ours" >"$prefix/share/other/keep.txt"
cmake -DPREFIX="$prefix" -P "$source/cmake/Uninstall.cmake" >"$dir/uninstall.log" 2>&1 ||
  fail "the uninstall failed: $(tail -3 "$dir/uninstall.log")"
left="$(cd "$prefix" && find . -mindepth 1 | sort | tr '\n' ' ')"
[ "$left" = "./share ./share/other ./share/other/keep.txt " ] || fail "the uninstall left (or took) too much: $left"
echo "install: ok ($(tail -1 "$dir/uninstall.log" | sed 's/^-- //'))"
