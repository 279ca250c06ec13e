#!/usr/bin/env bash
# Host figures of the speed benchmark: instructions per call of the frame bodies
# and the replay tick under callgrind, the headless runner's frames per second,
# and the DOS executables' sizes and near-segment use.
# A benchmark, not a test: it prints figures and fails only when a run goes wrong.
#
# usage: tools/bench/host_counts.sh [HOST_BUILD_DIR] [DOS_BUILD_DIR]   (build/host build/dos)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
host=${1:-build/host}
dos=${2:-build/dos}
for program in apply requester; do
    [ -x "$host/$program" ] || { echo "$host/$program: not built (make host)" >&2; exit 1; }
done
command -v valgrind >/dev/null || { echo "valgrind is missing (tools/install-deps.sh)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# apply: the whole logo intro, the title idling with the song, the info pager with
# line moves, the artist's form with insertions into its last (66-cell) field.
cat >"$work/apply.keys" <<'EOF'
wait 1500
key Space
wait 700
key Enter
wait 150
hold Down 60
wait 30
hold Esc 20
wait 300
key Right
key Enter
wait 300
key Enter
wait 300
key Up
type the quick brown fox jumps over the lazy dog again and ag
key Home
type xxxxx
wait 100
EOF
# requester: the form, insertions into its first field, the abort panel in and out.
cat >"$work/requester.keys" <<'EOF'
wait 400
type dr frost
key Home
type xyz
key Esc
wait 40
key n
wait 100
EOF

profile() {
    local program=$1 frames=$2
    local rc=0
    valgrind --tool=callgrind --callgrind-out-file="$work/$program.out" \
        "$host/$program" --headless --keys "$work/$program.keys" --dir "$work" \
        --max-frames "$frames" >"$work/$program.log" 2>&1 || rc=$?
    [ "$rc" -eq 124 ] || { echo "$program under callgrind: exit code $rc, expected 124" >&2; cat "$work/$program.log" >&2; exit 1; }
}
profile apply 3800
profile requester 700

echo "== host instructions (callgrind Ir), apply: intro, title, info pager, artist form"
python3 "$here/callgrind_calls.py" "$work/apply.out" \
    "DrawLevelBars()=DrawLevelBars (title frame)" "MusicGetState" "ReadTitleKey" \
    "FadeToBlack()=FadeToBlack (64 steps a call)" "FadeToWhite()=FadeToWhite (64 steps a call)" \
    "FadeInToSaved()=FadeInToSaved (64 steps a call)" "FadeDownToSaved()=FadeDownToSaved (64 steps a call)" \
    "MeltClear" "ScrollStep(=ScrollStep" "ScrollStepPaced" \
    "DrawLogoGlyph" "BlurScreen" "FieldLineEditor" \
    "WaitRetrace()=WaitRetrace (not inlined calls)" "player::Tick" "adlib::Write" --via TimerTick
echo "== host instructions (callgrind Ir), requester: form, abort panel"
python3 "$here/callgrind_calls.py" "$work/requester.out" \
    "ApplySplitScanLine=ApplySplitScanLine (2 a panel frame)" \
    "FieldLineEditor" "FadeInToSaved()=FadeInToSaved (64 steps a call)" "player::Tick" --via TimerTick
echo
echo "== headless runner speed (virtual frames per wall-clock second)"
"$here/host_frames.sh" "$host"
echo
echo "== DOS executables"
for exe in APPLY REQUESTR BENCH; do
    [ -f "$dos/$exe.EXE" ] || { echo "$dos/$exe.EXE: not built"; continue; }
    elf=$(find "$dos" -name "$(echo "$exe" | tr 'A-Z' 'a-z' | sed 's/requestr/requester/').elf" | head -1)
    bin=${elf%.elf}.bin
    dat=$(find "$host/assets" -name "$(basename "$elf" .elf).dat" | head -1)
    [ -n "$dat" ] || dat=$host/assets/apply.dat  # BENCH carries apply's data block
    if [ -n "$elf" ] && [ -f "$bin" ]; then
        "$host/tools/mkexe" "$elf" "$bin" "$dat" "$work/$exe.EXE" | sed "s|$work/||"
    fi
    cmp -s "$work/$exe.EXE" "$dos/$exe.EXE" || echo "  (rewritten copy differs from $dos/$exe.EXE: rebuild with make dos)"
done
