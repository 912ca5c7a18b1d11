#!/usr/bin/env bash
# `cpack -G DEB` makes volley_<version>_<arch>.deb: the installed layout under /usr, the
# library dependencies found by dpkg-shlibdeps, and the font it draws text with.
# Skipped (passes with a note) where the Debian packaging tools are not installed.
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
for f in ./usr/bin/volley ./usr/share/applications/volley.desktop ./usr/share/metainfo/volley.metainfo.xml \
         ./usr/share/man/man6/volley.6 ./usr/share/icons/hicolor/32x32/apps/volley.png \
         ./usr/share/icons/hicolor/512x512/apps/volley.png ./usr/share/volley/Sounds/ ./usr/share/volley/Music/; do
  grep -qx -- "$f" "$dir/files" || fail "the package lacks $f"
done
grep -E 'volley_tests|/synth$|/icon$|/manpage$|bench_|\.clips-stamp' "$dir/files" && fail "the package carries build tools"
[ "$(dpkg-deb -f "$deb" Package) $(dpkg-deb -f "$deb" Version)" = "volley $version" ] || fail "wrong name or version"
echo "package: ok ($(basename "$deb"), $(du -k "$deb" | cut -f1) KiB; depends: $(cat "$dir/depends"))"
