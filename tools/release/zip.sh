#!/usr/bin/env bash
# zip.sh RELGEN ASSETC SOURCE_DIR DOS_BUILD_DIR OUT_DIR GROUP_DIR: the DOS release.
# One zip of 8.3 names that any DOS unzip takes: the two EXEs as built, FILE_ID.DIZ
# and the group's .NFO (TAG.NFO, from release.nfo), every entry dated the day of
# the release; and the texts as PNG, as a viewer shows them, in OUT_DIR/previews.
# The group folder's release/FILE_ID.DIZ and release/release.nfo replace ours.
set -euo pipefail
relgen=$1 assetc=$2 src=$3 dos=$4 out=$5 group=$6
own() { if [ -e "$group/release/$1" ]; then echo "$group/release/$1"; else echo "$src/release/$1"; fi; }
release=$src/release/VERSION
zip=$("$relgen" field "$release" zip)
date=$("$relgen" field "$release" date)
nfo=$("$relgen" field "$release" tag).NFO
stage=$out/zip
rm -rf "$stage" "$out/previews" "$out"/*.ZIP
mkdir -p "$stage" "$out/previews"
cp "$dos/APPLY.EXE" "$dos/REQUESTR.EXE" "$stage/"
# The boards' convention for the DIZ: at most 10 lines of 45 columns.
"$relgen" dos "$release" "$(own FILE_ID.DIZ)" "$stage/FILE_ID.DIZ" 10 45
"$relgen" dos "$release" "$(own release.nfo)" "$stage/$nfo" 0 80
for text in FILE_ID.DIZ "$nfo"; do
  "$assetc" preview-text "$stage/$text" "$out/previews/$text.png"
done
# A zip entry's DOS date has no zone: the release's day at midnight, wherever built.
TZ=UTC0 touch -d "$date 00:00:00" "$stage"/*
(cd "$stage" && TZ=UTC0 zip -q -X -k -9 "$out/$zip" APPLY.EXE REQUESTR.EXE FILE_ID.DIZ "$nfo")
echo "$out/$zip"
