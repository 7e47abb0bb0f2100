#!/usr/bin/env bash
# The window gate of a network: its predictor must cost no more nodes than
# the best fixed aspiration window. Searches the held-out real-game
# positions to a depth after ucinewgame with each fixed window and with the
# predictor (--jobs at a time, default 3), and compares the node totals.
# Exit status 0 when the predictor's total is at most the best fixed one's.
#
#   tools/train/window_gate.sh [--check build/tools/train/quillorn_window_check]
#       [--model m.bin --predictor p.bin] [--positions FILE] [--depth 11] [--out DIR]
#       [--jobs 3]
#
# Without --model / --predictor the check's built-in blocks are measured.
# DIR (default data/window-gate) gets the per-position counts: fixed-20.csv,
# fixed-40.csv, fixed-60.csv and predictor.csv, and the four logs.
set -euo pipefail

check=build/tools/train/quillorn_window_check
positions=docs/results/archives/window/heldout.fen depth=11 out=data/window-gate jobs=3
blocks=()
while [[ $# -gt 0 ]]; do
    case $1 in
    --check) check=$2 ;;
    --model | --predictor) blocks+=("$1" "$(realpath "$2")") ;;
    --positions) positions=$2 ;;
    --depth) depth=$2 ;;
    --out) out=$2 ;;
    --jobs) jobs=$2 ;;
    -h | --help)
        sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'
        exit 0
        ;;
    *)
        echo "window_gate.sh: unknown option $1" >&2
        exit 2
        ;;
    esac
    shift 2
done
[[ -x $check ]] || { echo "window_gate.sh: no window check at $check" >&2; exit 2; }
[[ -f $positions ]] || { echo "window_gate.sh: no positions at $positions" >&2; exit 2; }
mkdir -p "$out"

run() {  # name, then extra options of the check
    local name=$1
    shift
    "$check" --positions "$positions" --depth "$depth" "${blocks[@]}" "$@" \
        --per-position "$out/$name.csv" >"$out/$name.log"
}
for w in 20 40 60 predictor; do
    while (($(jobs -rp | wc -l) >= jobs)); do wait -n; done
    if [[ $w == predictor ]]; then run predictor & else run fixed-$w --fixed-window $w & fi
done
wait

nodes() { awk '$1 == "nodes" { print $2 }' "$out/$1.log"; }
best=fixed-20
for w in 40 60; do
    (($(nodes fixed-$w) < $(nodes $best))) && best=fixed-$w
done
for name in fixed-20 fixed-40 fixed-60 predictor; do
    echo "$name: $(nodes $name) nodes ($(grep '^windows' "$out/$name.log"))"
done
ratio=$(awk -v p="$(nodes predictor)" -v b="$(nodes $best)" 'BEGIN { printf "%.4f", p / b }')
echo "predictor / best fixed window ($best): ${ratio}x at depth $depth on $(grep -vc '^#' "$positions") positions"
(($(nodes predictor) <= $(nodes $best)))
