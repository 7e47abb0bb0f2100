#!/usr/bin/env bash
# Gates a candidate network: builds an engine with its blocks, checks that
# its predictor's windows cost no more nodes than the best fixed window
# (window_gate.sh; a failure stops the gate before any game), and plays it
# against a reference engine with the match tool's GSPRT at a fast control.
# Exit status 0 only when both pass (the test accepts H1: the candidate is
# stronger); a failed window check or a rejected or undecided test exits 1,
# and the net is not shipped.
#
#   tools/train/gate.sh --name netX --model m.bin --predictor p.bin \
#       --against data/engines/quillorn-net4 [--tc 2+0.02] [--games 600] \
#       [--concurrency 3] [--seed 31] [--sprt elo0=0,elo1=15,alpha=0.05,beta=0.05]
#
# The engine goes to data/engines/quillorn-NAME (built in build-NAME), the
# window check's counts to data/gates/NAME-window/, the match log to
# data/gates/NAME.log; the summaries are printed.
# QUILLORN_MATCH names the match tool (default build/tools/match/quillorn_match).
set -euo pipefail

name="" model="" predictor="" against="" tc=2+0.02 games=600 concurrency=3 seed=31
sprt=elo0=0,elo1=15,alpha=0.05,beta=0.05
while [[ $# -gt 0 ]]; do
    case $1 in
    --name) name=$2 ;;
    --model) model=$2 ;;
    --predictor) predictor=$2 ;;
    --against) against=$2 ;;
    --tc) tc=$2 ;;
    --games) games=$2 ;;
    --concurrency) concurrency=$2 ;;
    --seed) seed=$2 ;;
    --sprt) sprt=$2 ;;
    -h | --help)
        sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'
        exit 0
        ;;
    *)
        echo "gate.sh: unknown option $1" >&2
        exit 2
        ;;
    esac
    shift 2
done
for v in name model predictor against; do
    [[ -n ${!v} ]] || { echo "gate.sh: --$v is required" >&2; exit 2; }
done
match=${QUILLORN_MATCH:-build/tools/match/quillorn_match}
[[ -x $match ]] || { echo "gate.sh: no match tool at $match" >&2; exit 2; }

mkdir -p data/engines data/gates
engine=data/engines/quillorn-$name
cmake -S . -B "build-$name" -DCMAKE_BUILD_TYPE=Release -DQUILLORN_TESTS=OFF -DQUILLORN_BENCH=OFF \
    -DQUILLORN_MODEL_BLOCK="$(realpath "$model")" \
    -DQUILLORN_PREDICTOR_BLOCK="$(realpath "$predictor")" >/dev/null
cmake --build "build-$name" -j2 --target quillorn quillorn_window_check >/dev/null
cp "build-$name/uci/quillorn" "$engine"

# The check is built with the candidate's blocks, so it measures them.
"$(dirname "$0")/window_gate.sh" --check "build-$name/tools/train/quillorn_window_check" \
    --out "data/gates/$name-window" || { echo "gate $name: the window check failed"; exit 1; }

log=data/gates/$name.log
echo "gate $name: $match --engine1 $engine --engine2 $against --games $games" \
    "--concurrency $concurrency --tc $tc --random-openings $((games / 2)) --plies 8 --seed $seed" \
    "--resign movecount=3,score=800 --draw movenumber=40,movecount=8,score=10 --sprt $sprt" | tee "$log"
"$match" --engine1 "$engine" --engine2 "$against" --games "$games" --concurrency "$concurrency" \
    --tc "$tc" --random-openings $((games / 2)) --plies 8 --seed "$seed" \
    --resign movecount=3,score=800 --draw movenumber=40,movecount=8,score=10 \
    --sprt "$sprt" >>"$log" 2>&1
tail -n 7 "$log"
grep -q "H1 accepted" "$log"
