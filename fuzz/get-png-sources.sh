#!/bin/sh
# Fetches Debian's source packages of zlib and libpng into fuzz/third_party/ (not kept in
# git), so that the fuzz build compiles them with the fuzzer's instrumentation and the PNG
# target reaches into the decoder itself. Uses apt-get source with a private list of
# source repositories; the system's apt configuration is left as it is.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out="$here/third_party"
mkdir -p "$out"
state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT
mkdir -p "$state/lists/partial"
# The binary sources the system uses, as deb-src.
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && sed 's/^Types: deb$/Types: deb-src/' "$f"
  echo
done > "$state/src.sources"
mkdir -p "$state/parts"
cp "$state/src.sources" "$state/parts/debian-src.sources"
opts="-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts=$state/parts -o Dir::State::Lists=$state/lists"
# shellcheck disable=SC2086
apt-get $opts update -qq
cd "$out"
# shellcheck disable=SC2086
apt-get $opts source --download-only -qq libpng1.6/bookworm zlib/bookworm
for dsc in libpng1.6_*.dsc zlib_*.dsc; do
  dpkg-source --no-check -x "$dsc" >/dev/null
done
ls -d "$out"/libpng1.6-* "$out"/zlib-*
