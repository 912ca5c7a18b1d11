#!/usr/bin/env bash
# `cpack -G DEB` makes volley_<version>_<arch>.deb: the binary stripped in /usr/games, the
# shared files under /usr/share (the manual page and changelog compressed, the copyright
# file), the library dependencies found by dpkg-shlibdeps and the
# font it draws text with; lintian finds no error in it. Prints the package's and the
# installed size. Skipped (passes with a note) where the Debian packaging tools are not
# installed; the lintian check is skipped where lintian is not.
set -euo pipefail
volley="$1"
build="$(cd "$(dirname "$volley")" && pwd)"
fail() { echo "package: $*" >&2; exit 1; }
for t in cpack dpkg-deb dpkg-shlibdeps file; do
  command -v "$t" >/dev/null || { echo "package: skipped, $t is not installed"; exit 0; }
done
dir=$(mktemp -d /tmp/volley-package-XXXXXX)
trap 'rm -rf "$dir"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$dir" >"$dir/cpack.log" 2>&1 ||
  fail "cpack failed: $(tail -5 "$dir/cpack.log")"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
deb="$dir/volley_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$dir")"

dpkg-deb -f "$deb" Depends >"$dir/depends"
for d in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libfontconfig1 libsqlite3-0 \
         libbox2d2 libc6 fonts-dejavu-core; do
  grep -q "\b$d\b" "$dir/depends" || fail "Depends lacks $d: $(cat "$dir/depends")"
done
dpkg-deb -c "$deb" | awk '{print $6}' >"$dir/files"
id="$(sed -n 's/^VOLLEY_APP_ID:STRING=//p' "$build/CMakeCache.txt")"
for f in ./usr/games/volley ./usr/share/applications/$id.desktop ./usr/share/metainfo/$id.metainfo.xml \
         ./usr/share/man/man6/volley.6.gz ./usr/share/icons/hicolor/32x32/apps/volley.png \
         ./usr/share/icons/hicolor/512x512/apps/volley.png ./usr/share/volley/Sounds/ ./usr/share/volley/Music/ \
         ./usr/share/doc/volley/copyright ./usr/share/doc/volley/changelog.gz; do
  grep -qx -- "$f" "$dir/files" || fail "the package lacks $f"
done
grep -q '^\./usr/bin/' "$dir/files" && fail "the package puts programs in /usr/bin: $(grep '^\./usr/bin/' "$dir/files")"
grep -q 'installed-files.txt' "$dir/files" && fail "the package carries a prefix install's file list"
grep -q '^\./usr/share/volley/Music/.*\.ogg$' "$dir/files" || fail "the music is not Ogg Vorbis"
grep -q '^\./usr/share/volley/Music/.*\.wav$' "$dir/files" && fail "uncompressed music in the package"
dpkg-deb -x "$deb" "$dir/root"
file "$dir/root/usr/games/volley" | grep -q ', stripped' || fail "the binary is not stripped: $(file "$dir/root/usr/games/volley")"
grep -E 'volley_tests|/synth$|/icon$|/manpage$|bench_|\.clips-stamp' "$dir/files" && fail "the package carries build tools"
[ "$(dpkg-deb -f "$deb" Package) $(dpkg-deb -f "$deb" Version)" = "volley $version" ] || fail "wrong name or version"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the section is '$(dpkg-deb -f "$deb" Section)', not games"

lint="not run (no lintian)"
if command -v lintian >/dev/null; then
  rc=0
  lintian --allow-root --tag-display-limit 0 "$deb" >"$dir/lintian.log" 2>&1 || rc=$?
  grep -q '^E: ' "$dir/lintian.log" && fail "lintian reports errors:
$(grep '^E: ' "$dir/lintian.log")"
  [ $rc -eq 0 ] || fail "lintian failed ($rc): $(tail -3 "$dir/lintian.log")"
  lint="no errors, $(grep -c '^W: ' "$dir/lintian.log" || true) warnings"
  grep '^W: ' "$dir/lintian.log" | sed 's/^/package: lintian /' || true
fi
echo "package: package size $(du -k "$deb" | cut -f1) KiB, installed size $(dpkg-deb -f "$deb" Installed-Size) KiB," \
     "binary $(du -k "$dir/root/usr/games/volley" | cut -f1) KiB, music $(du -sk "$dir/root/usr/share/volley/Music" | cut -f1) KiB"
echo "package: ok ($(basename "$deb"); lintian: $lint; depends: $(cat "$dir/depends"))"
